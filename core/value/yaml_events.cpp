#include "core/value/value_yaml.hpp"
#include "core/value/yaml_scalar.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <istream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>
#include <yaml-cpp/anchor.h>
#include <yaml-cpp/eventhandler.h>

namespace zar::core {
namespace {

// The text as an input stream, read where it lies.
class text_buffer : public std::streambuf {
public:
    explicit text_buffer(std::string_view text)
    {
        char* begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }
};

} // namespace

// Builds the tree as the node walk of from_yaml does, visit for visit: an alias replays the
// anchored node's events, so the node count, the depth and the cycle test meet every node in the
// same order with the same mark. A refusal is held until the document has parsed, since a syntax
// error further on comes first when the whole text is loaded before the walk.
class value::yaml_events final : public YAML::EventHandler {
public:
    explicit yaml_events(value& root) : root_(root) {}

    // Rethrows a refusal met on the way.
    void finish() const
    {
        if (refusal_)
            std::rethrow_exception(refusal_);
    }

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}

    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override
    {
        keep({kept_event::type::null, mark, anchor, {}, {}});
        guarded([&] { null(mark); });
    }

    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override
    {
        keep({kept_event::type::alias, mark, anchor, {}, {}});
        guarded([&] { alias(anchor); });
    }

    void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                  const std::string& text) override
    {
        if (anchor != YAML::NullAnchor || recording_ != 0)
            keep({kept_event::type::scalar, mark, anchor, tag, text});
        guarded([&] { scalar(mark, tag, text); });
    }

    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override
    {
        keep({kept_event::type::sequence_start, mark, anchor, {}, {}});
        guarded([&] { start(mark, anchor, false); });
    }

    void OnSequenceEnd() override { closed(); }

    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override
    {
        keep({kept_event::type::map_start, mark, anchor, {}, {}});
        guarded([&] { start(mark, anchor, true); });
    }

    void OnMapEnd() override { closed(); }

private:
    // A parser event inside an anchored node, kept so that an alias can replay it.
    struct kept_event {
        enum class type : std::uint8_t { null, alias, scalar, sequence_start, map_start, end };
        type kind;
        YAML::Mark mark;
        YAML::anchor_t anchor = YAML::NullAnchor;
        std::string tag;
        std::string text;
    };

    // Where an anchored node's events lie among the kept ones.
    struct anchored_node {
        std::size_t begin = 0;
        std::size_t end = 0;
    };

    struct frame {
        value* container;
        // The anchor of the container, for the cycle test; NullAnchor when it has none.
        YAML::anchor_t anchor;
        bool map;
        // In a map, the member whose key came last until its value comes.
        value* member = nullptr;
    };

    template <class Step>
    void guarded(Step step)
    {
        if (refusal_)
            return;
        try {
            step();
        } catch (const YAML::Exception&) {
            refuse();
        }
    }

    // Keeps an anchored node's events and the events inside an anchored container.
    void keep(kept_event&& event)
    {
        if (refusal_)
            return;
        const bool anchored = event.anchor != YAML::NullAnchor && event.kind != kept_event::type::alias;
        if (!anchored && recording_ == 0)
            return;
        if (anchored) {
            if (anchors_.size() <= event.anchor)
                anchors_.resize(event.anchor + 1);
            anchors_[event.anchor] = {kept_.size(), kept_.size() + 1};
            if (event.kind == kept_event::type::sequence_start || event.kind == kept_event::type::map_start)
                ++recording_;
        }
        kept_.push_back(std::move(event));
    }

    void closed()
    {
        if (refusal_)
            return;
        if (recording_ != 0) {
            kept_.push_back({kept_event::type::end, {}, YAML::NullAnchor, {}, {}});
            if (const YAML::anchor_t anchor = open_.back().anchor; anchor != YAML::NullAnchor) {
                anchors_[anchor].end = kept_.size();
                --recording_;
            }
        }
        end();
    }

    void replay(const kept_event& event)
    {
        switch (event.kind) {
        case kept_event::type::null:
            null(event.mark);
            break;
        case kept_event::type::alias:
            alias(event.anchor);
            break;
        case kept_event::type::scalar:
            scalar(event.mark, event.tag, event.text);
            break;
        case kept_event::type::sequence_start:
            start(event.mark, event.anchor, false);
            break;
        case kept_event::type::map_start:
            start(event.mark, event.anchor, true);
            break;
        case kept_event::type::end:
            end();
            break;
        }
    }

    bool key_due() const { return !open_.empty() && open_.back().map && open_.back().member == nullptr; }

    // A key takes its member at once, as the walk does before it reads the member's value.
    void key(std::string text)
    {
        frame& top = open_.back();
        object_type& members = *top.container->payload_.object;
        top.member = &members.try_emplace(members.end(), std::move(text))->second;
    }

    // The walk counts every value node it visits and tests a container's depth and ancestry.
    void enter(const YAML::Mark& mark, bool container, YAML::anchor_t anchor)
    {
        count_yaml_node(nodes_, mark);
        if (!container)
            return;
        if (anchor != YAML::NullAnchor &&
            std::any_of(open_.begin(), open_.end(), [anchor](const frame& f) { return f.anchor == anchor; }))
            refuse_yaml_cycle(mark);
        check_yaml_depth(open_.size(), mark);
    }

    // Where the next value goes: the root, the member whose key came last, or a new last element.
    value& slot()
    {
        if (open_.empty())
            return root_;
        frame& top = open_.back();
        if (top.map)
            return *std::exchange(top.member, nullptr);
        return top.container->payload_.array->emplace_back();
    }

    void null(const YAML::Mark& mark)
    {
        if (key_due())
            return key("null");
        enter(mark, false, YAML::NullAnchor);
        slot().replace(kind::null, {.unsigned_integer = 0});
    }

    void scalar(const YAML::Mark& mark, const std::string& tag, const std::string& text)
    {
        if (key_due())
            return key(text);
        enter(mark, false, YAML::NullAnchor);
        slot() = yaml_scalar(tag, text);
    }

    void start(const YAML::Mark& mark, YAML::anchor_t anchor, bool map)
    {
        if (key_due())
            throw YAML::TypedBadConversion<std::string>(mark);
        enter(mark, true, anchor);
        value& target = slot();
        if (map)
            target.set_object(object_type{});
        else
            target.set_array(array_type{});
        open_.push_back({&target, anchor, map});
    }

    void end() { open_.pop_back(); }

    // The anchored node again; as a key, its text, or the conversion's refusal for a container.
    void alias(YAML::anchor_t anchor)
    {
        const anchored_node node = anchors_[anchor];
        const kept_event& first = kept_[node.begin];
        if (key_due()) {
            if (first.kind == kept_event::type::scalar)
                return key(first.text);
            if (first.kind == kept_event::type::null)
                return key("null");
            throw YAML::TypedBadConversion<std::string>(first.mark);
        }
        // An alias inside its own anchor has only the opening event to replay: the cycle test stops it.
        for (std::size_t at = node.begin; at < node.end; ++at)
            replay(kept_[at]);
    }

    // A sequence keeps only whole elements: the outermost element being built goes, as the walk
    // builds an element aside and appends it once complete. Maps keep what they hold.
    void refuse()
    {
        refusal_ = std::current_exception();
        for (std::size_t at = 0; at + 1 < open_.size(); ++at) {
            if (!open_[at].map) {
                open_[at].container->payload_.array->pop_back();
                break;
            }
        }
        open_.clear();
    }

    value& root_;
    std::vector<frame> open_;
    std::size_t nodes_ = 0;
    std::exception_ptr refusal_;
    std::vector<kept_event> kept_;
    std::vector<anchored_node> anchors_;
    // Anchored containers open in the parser's own events.
    std::size_t recording_ = 0;
};

void value::from_yaml_text(std::string_view text)
{
    text_buffer buffer(text);
    std::istream input(&buffer);
    YAML::Parser parser(input);
    value read;
    yaml_events events(read);
    if (!parser.HandleNextDocument(events)) {
        replace(kind::null, {.unsigned_integer = 0});
        return;
    }
    *this = std::move(read);
    events.finish();
}

} // namespace zar::core
