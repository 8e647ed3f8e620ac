// Gives moc a source beside the header.
#include "app/editor/spin_box_model.hpp"
