/*
 * Implements a tree node that owns its string, array or object through one raw pointer and keeps
 * scalars inline. Writes either reuse the holder already there or go through replace, which frees
 * the old one; a move takes over the pointer and leaves its source empty. Typed getters check the
 * kind before touching the payload and throw on any other kind, and member lookup builds on them.
 * Merging walks two trees together and moves source leaves into the target's existing nodes.
 */
#include "core/value/value.hpp"

#include <stdexcept>
#include <utility>

namespace zar::core {

// Eight payload bytes and one kind byte are padded to 16 by the payload's alignment, so another
// small field fits but a second pointer does not.
static_assert(sizeof(value) == 16, "a value is its 64-bit payload and its kind byte");

// The member initializers have already made this value empty, so the replace reached through
// assign finds no holder to free.
value::value(const value& other)
{
    assign(other);
}

// The holder changes owner without allocating. The source must become empty, or both destructors
// would delete the same pointer.
value::value(value&& other) noexcept : payload_(other.payload_), kind_(other.kind_)
{
    other.payload_ = {.unsigned_integer = 0};
    other.kind_ = kind::empty;
}

value::value(std::string&& text) noexcept
{
    *this = std::move(text);
}

// The text must be a non-null, terminated string, since a std::string is built from it.
value::value(const char* text) noexcept
{
    set_string(text);
}

value::value(object_type&& members)
{
    set_object(std::move(members));
}

value::value(std::uint8_t number) noexcept
{
    *this = number;
}

value::value(std::uint16_t number) noexcept
{
    *this = number;
}

value::value(std::uint32_t number) noexcept
{
    *this = number;
}

value::value(std::uint64_t number) noexcept
{
    *this = number;
}

value::value(unsigned long long number) noexcept
{
    *this = number;
}

value::value(int number) noexcept
{
    *this = number;
}

value::value(std::int64_t number) noexcept
{
    *this = number;
}

value::value(long long number) noexcept
{
    *this = number;
}

value::value(double number) noexcept
{
    *this = number;
}

value::value(bool flag) noexcept
{
    *this = flag;
}

value::~value()
{
    destroy();
}

value& value::operator=(const value& other)
{
    // Assigning a value to itself changes nothing and copies nothing.
    if (this != &other)
        assign(other);
    return *this;
}

value& value::operator=(value&& other) noexcept
{
    if (this == &other)
        return *this;
    // Detach the source before freeing our holder: the source may live inside it.
    const payload_type taken = other.payload_;
    const kind taken_kind = other.kind_;
    // Trace v = std::move(v.get_array()[0]): the element is emptied here, replace then deletes the
    // array with that emptied element, and the taken holder survives to become v's own.
    other.payload_ = {.unsigned_integer = 0};
    other.kind_ = kind::empty;
    replace(taken_kind, taken);
    return *this;
}

value& value::operator=(std::string&& text) noexcept
{
    // A value that is already a string keeps its std::string object, so references from get_string
    // still refer to this value's text.
    if (kind_ == kind::string)
        *payload_.string = std::move(text);
    else
        replace(kind::string, {.string = new std::string(std::move(text))});
    return *this;
}

value& value::operator=(const std::string& text) noexcept
{
    set_string(text);
    return *this;
}

value& value::operator=(const char* text) noexcept
{
    set_string(text);
    return *this;
}

value& value::operator=(array_type&& elements) noexcept
{
    set_array(std::move(elements));
    return *this;
}

value& value::operator=(object_type&& members) noexcept
{
    set_object(std::move(members));
    return *this;
}

value& value::operator=(const object_type& members) noexcept
{
    set_object(members);
    return *this;
}

value& value::operator=(std::uint8_t number) noexcept
{
    return *this = static_cast<std::uint64_t>(number);
}

value& value::operator=(std::uint16_t number) noexcept
{
    return *this = static_cast<std::uint64_t>(number);
}

value& value::operator=(std::uint32_t number) noexcept
{
    return *this = static_cast<std::uint64_t>(number);
}

value& value::operator=(std::uint64_t number) noexcept
{
    // The narrower unsigned overloads all end here, so a std::uint8_t of 5 is stored as the
    // unsigned kind in 64 bits.
    replace(kind::unsigned_integer, {.unsigned_integer = number});
    return *this;
}

// Declaring this beside the std::uint64_t overload compiles only where the two are distinct types,
// so the cast selects the other overload and does not call this one again.
value& value::operator=(unsigned long long number) noexcept
{
    return *this = static_cast<std::uint64_t>(number);
}

// Signed numbers keep the signed kind even when positive: value(5) is an integer and compares
// unequal to an unsigned 5.
value& value::operator=(int number) noexcept
{
    return *this = static_cast<std::int64_t>(number);
}

value& value::operator=(std::int64_t number) noexcept
{
    replace(kind::integer, {.integer = number});
    return *this;
}

value& value::operator=(long long number) noexcept
{
    return *this = static_cast<std::int64_t>(number);
}

value& value::operator=(double number) noexcept
{
    replace(kind::f64, {.f64 = number});
    return *this;
}

value& value::operator=(bool flag) noexcept
{
    // Only the boolean member is given a value, so a bool has to be read and compared through that
    // member and not through the 64-bit ones.
    replace(kind::boolean, {.boolean = flag});
    return *this;
}

// The setters build a new holder before freeing the old one, so an argument that lives inside the
// value being changed is still intact while it is copied.

void value::set_string(const std::string& text) noexcept
{
    // The new string is built while the arguments of replace are evaluated, before destroy runs.
    // The address test below skips assigning the held string to itself.
    if (kind_ != kind::string)
        replace(kind::string, {.string = new std::string(text)});
    else if (payload_.string != &text)
        *payload_.string = text;
}

void value::set_string(const char* text) noexcept
{
    if (kind_ != kind::string)
        replace(kind::string, {.string = new std::string(text)});
    else
        *payload_.string = text;
}

void value::set_array(array_type&& elements) noexcept
{
    // The address test keeps the held vector from being moved onto itself, which could lose its
    // elements.
    if (kind_ != kind::array)
        replace(kind::array, {.array = new array_type(std::move(elements))});
    else if (payload_.array != &elements)
        *payload_.array = std::move(elements);
}

void value::set_array(const array_type& elements) noexcept
{
    if (kind_ != kind::array)
        replace(kind::array, {.array = new array_type(elements)});
    else if (payload_.array != &elements)
        *payload_.array = elements;
}

void value::set_object(object_type&& members) noexcept
{
    if (kind_ != kind::object) {
        replace(kind::object, {.object = new object_type(std::move(members))});
    } else if (payload_.object != &members) {
        payload_.object->clear();
        payload_.object->swap(members);
    }
}

void value::set_object(const object_type& members) noexcept
{
    if (kind_ != kind::object) {
        replace(kind::object, {.object = new object_type(members)});
    } else if (payload_.object != &members) {
        // The copy is complete before the held map changes, so members may be an object nested
        // inside this one. The old members leave with the local copy at the end of the block.
        object_type copy(members);
        payload_.object->swap(copy);
    }
}

// The getters never convert: an unsigned 5 throws here, although it would fit. The to_ functions
// in value_conversions do the converting.
std::int64_t value::get_integer() const
{
    expect(kind::integer, "integer");
    return payload_.integer;
}

std::uint64_t value::get_unsigned() const
{
    expect(kind::unsigned_integer, "unsigned integer");
    return payload_.unsigned_integer;
}

double value::get_f64() const
{
    expect(kind::f64, "f64");
    return payload_.f64;
}

bool value::get_bool() const
{
    expect(kind::boolean, "bool");
    return payload_.boolean;
}

// The const overload does the check; casting const away is legitimate because this object is not
// const.
std::string& value::get_string()
{
    return const_cast<std::string&>(std::as_const(*this).get_string());
}

const std::string& value::get_string() const
{
    expect(kind::string, "string");
    return *payload_.string;
}

value::array_type& value::get_array()
{
    return const_cast<array_type&>(std::as_const(*this).get_array());
}

const value::array_type& value::get_array() const
{
    expect(kind::array, "array");
    return *payload_.array;
}

value::object_type& value::get_object()
{
    return const_cast<object_type&>(std::as_const(*this).get_object());
}

const value::object_type& value::get_object() const
{
    expect(kind::object, "object");
    return *payload_.object;
}

value& value::at(const char* name)
{
    return at(std::string_view(name));
}

const value& value::at(const char* name) const
{
    return at(std::string_view(name));
}

value& value::at(std::string_view name)
{
    return const_cast<value&>(std::as_const(*this).at(name));
}

// Two failures are possible: std::out_of_range for an absent member, and std::runtime_error from
// find when this value is no object.
const value& value::at(std::string_view name) const
{
    const value* member = find(name);
    if (member == nullptr)
        throw std::out_of_range("zar::core::value error: No member named " + std::string(name));
    return *member;
}

value* value::find(const std::string& name)
{
    return find(std::string_view(name));
}

const value* value::find(const std::string& name) const
{
    return find(std::string_view(name));
}

value* value::find(std::string_view name)
{
    return const_cast<value*>(std::as_const(*this).find(name));
}

// Null means only that the member is absent; a value that is no object throws. The pointer refers
// into the map, so it lasts until that member is erased or the object is freed.
const value* value::find(std::string_view name) const
{
    const auto& members = get_object();
    const auto it = members.find(name);
    return it == members.end() ? nullptr : &it->second;
}

value* value::find(const char* name)
{
    return find(std::string_view(name));
}

const value* value::find(const char* name) const
{
    return find(std::string_view(name));
}

// Throws on a value that is no object rather than answering false, so test is_object first when
// the kind is unknown.
bool value::contains(const std::string& name) const
{
    return find(name) != nullptr;
}

bool value::contains(std::string_view name) const
{
    return find(name) != nullptr;
}

bool value::contains(const char* name) const
{
    return find(name) != nullptr;
}

bool value::operator==(const value& other) const
{
    // Kinds must match before payloads are compared: integer -1 and unsigned 2^64 - 1 have the
    // same bits but are unequal.
    if (kind_ != other.kind_)
        return false;
    switch (kind_) {
    case kind::null:
        return true;
    case kind::integer:
    case kind::unsigned_integer:
        return payload_.unsigned_integer == other.payload_.unsigned_integer;
    case kind::f64:
        return payload_.f64 == other.payload_.f64;
    case kind::string:
        return *payload_.string == *other.payload_.string;
    case kind::boolean:
        return payload_.boolean == other.payload_.boolean;
    case kind::array:
        return *payload_.array == *other.payload_.array;
    case kind::object:
        return *payload_.object == *other.payload_.object;
    // An empty value equals nothing, itself included, so containers holding one also compare
    // unequal to their copies.
    case kind::empty:
        return false;
    }
    return false;
}

bool value::operator!=(const value& other) const
{
    return !(*this == other);
}

// With target {a: 1, b: 2} and source {b: 3, c: 4}, the target becomes {a: 1, b: 3}; the source
// keeps c and is left with an empty b.
void value::merge(value& source)
{
    // Both kinds are checked before anything moves, and before the self-merge test, so merging a
    // non-object with itself throws too.
    auto& target_members = get_object();
    auto& source_members = source.get_object();
    if (this == &source)
        return;
    for (auto& [key, member] : source_members) {
        const auto target = target_members.find(key);
        if (target == target_members.end())
            continue;
        merge_member(target->second, member);
    }
}

void value::merge_member(value& target, value& source)
{
    // The target has to be an object here as well, or merge throws after earlier members have
    // already moved. Running first_mismatch beforehand reports such a pair.
    if (source.is_object()) {
        target.merge(source);
        return;
    }
    // A list of the tree's length merges row by row, so a row given in part keeps its other
    // members and every row stays where the page's pointers found it.
    if (source.is_array() && target.is_array() && source.get_array().size() == target.get_array().size()) {
        auto& rows = target.get_array();
        auto& given = source.get_array();
        for (std::size_t i = 0; i < rows.size(); ++i)
            merge_member(rows[i], given[i]);
        return;
    }
    // Only the node's content changes, so its address holds. A list of 2 given for a list of 3
    // lands here and replaces all three rows.
    target = std::move(source);
}

// Deleting a container destroys its child values, which free their own holders in turn. Kind and
// payload are left as they were, so a caller other than the destructor must overwrite both at
// once.
void value::destroy() noexcept
{
    switch (kind_) {
    case kind::string:
        delete payload_.string;
        break;
    case kind::array:
        delete payload_.array;
        break;
    case kind::object:
        delete payload_.object;
        break;
    default:
        break;
    }
}

void value::assign(const value& other)
{
    switch (other.kind_) {
    case kind::string:
        set_string(*other.payload_.string);
        break;
    case kind::array:
        set_array(*other.payload_.array);
        break;
    case kind::object:
        set_object(*other.payload_.object);
        break;
    case kind::empty:
        break;
    // Null and the scalars own nothing, so copying the payload is a full copy; the pointer kinds
    // above need a holder of their own.
    default:
        replace(other.kind_, other.payload_);
        break;
    }
}

// Takes ownership of any pointer in the payload. It must not be the pointer held now, which
// destroy frees first.
void value::replace(kind k, payload_type payload) noexcept
{
    destroy();
    kind_ = k;
    payload_ = payload;
}

// The name completes the message, as in "Attempted to get non string value".
void value::expect(kind k, const char* name) const
{
    if (kind_ != k)
        throw std::runtime_error(std::string("zar::core::value error: Attempted to get non ") + name + " value");
}

} // namespace zar::core
