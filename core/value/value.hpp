#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace YAML {
class Node;
}

namespace zar::core {

// One node of a dynamic value tree: an object, an array or a scalar leaf, or nothing at all (empty).
// Containers and strings live behind one owned pointer, so a value stays 64 bits of payload plus a kind
// byte and moves without allocating.
class value {
public:
    enum class kind : std::uint8_t {
        null = 0,
        integer = 1,
        unsigned_integer = 2,
        f64 = 3,
        string = 4,
        boolean = 5,
        array = 6,
        object = 7,
        empty = 8,
    };

    using array_type = std::vector<value>;
    // Transparent, so a member is found by a view of its name without building a string.
    using object_type = std::map<std::string, value, std::less<>>;

    value() noexcept = default;
    value(const value& other);
    value(value&& other) noexcept;
    value(std::string&& text) noexcept;
    value(const char* text) noexcept;
    value(object_type&& members);
    value(std::uint8_t number) noexcept;
    value(std::uint16_t number) noexcept;
    value(std::uint32_t number) noexcept;
    value(std::uint64_t number) noexcept;
    value(unsigned long long number) noexcept;
    value(int number) noexcept;
    value(std::int64_t number) noexcept;
    value(long long number) noexcept;
    value(double number) noexcept;
    value(bool flag) noexcept;
    ~value();

    value& operator=(const value& other);
    value& operator=(value&& other) noexcept;
    value& operator=(std::string&& text) noexcept;
    value& operator=(const std::string& text) noexcept;
    value& operator=(const char* text) noexcept;
    value& operator=(array_type&& elements) noexcept;
    value& operator=(object_type&& members) noexcept;
    value& operator=(const object_type& members) noexcept;
    value& operator=(std::uint8_t number) noexcept;
    value& operator=(std::uint16_t number) noexcept;
    value& operator=(std::uint32_t number) noexcept;
    value& operator=(std::uint64_t number) noexcept;
    value& operator=(unsigned long long number) noexcept;
    value& operator=(int number) noexcept;
    value& operator=(std::int64_t number) noexcept;
    value& operator=(long long number) noexcept;
    value& operator=(double number) noexcept;
    value& operator=(bool flag) noexcept;

    void set_string(const std::string& text) noexcept;
    void set_string(const char* text) noexcept;
    void set_array(array_type&& elements) noexcept;
    void set_array(const array_type& elements) noexcept;
    void set_object(object_type&& members) noexcept;
    void set_object(const object_type& members) noexcept;

    std::int64_t get_integer() const;
    std::uint64_t get_unsigned() const;
    double get_f64() const;
    bool get_bool() const;
    std::string& get_string();
    const std::string& get_string() const;
    array_type& get_array();
    const array_type& get_array() const;
    object_type& get_object();
    const object_type& get_object() const;

    bool has_value() const noexcept { return kind_ != kind::empty; }
    bool is_integer() const noexcept { return kind_ == kind::integer; }
    bool is_unsigned() const noexcept { return kind_ == kind::unsigned_integer; }
    bool is_f64() const noexcept { return kind_ == kind::f64; }
    bool is_string() const noexcept { return kind_ == kind::string; }
    bool is_bool() const noexcept { return kind_ == kind::boolean; }
    bool is_array() const noexcept { return kind_ == kind::array; }
    bool is_object() const noexcept { return kind_ == kind::object; }

    // A missing member throws std::out_of_range.
    value& at(const char* name);
    const value& at(const char* name) const;
    value& at(std::string_view name);
    const value& at(std::string_view name) const;
    value* find(const std::string& name);
    const value* find(const std::string& name) const;
    value* find(std::string_view name);
    const value* find(std::string_view name) const;
    value* find(const char* name);
    const value* find(const char* name) const;
    bool contains(const std::string& name) const;
    bool contains(std::string_view name) const;
    bool contains(const char* name) const;

    bool operator==(const value& other) const;
    bool operator!=(const value& other) const;

    // Moves the source's members over the target's members of the same key, recursing into objects
    // and into the rows of lists as long as the target's (a list of another length replaces it whole).
    // The target's member nodes keep their addresses; members only the source has stay in the source.
    void merge(value& source);

    YAML::Node to_yaml() const;
    // Throws YAML::Exception for a node graph that no settings file has (see yaml_refused).
    void from_yaml(const YAML::Node& node);
    // The first YAML document of `text`, read straight from yaml-cpp's parser events: the same tree,
    // the same refusals and the same members kept before a refusal as from_yaml(YAML::Load(text)).
    void from_yaml_text(std::string_view text);

private:
    struct yaml_walk;
    class yaml_events;

    void from_yaml(const YAML::Node& node, yaml_walk& walk);
    union payload_type {
        std::int64_t integer;
        std::uint64_t unsigned_integer;
        double f64;
        bool boolean;
        std::string* string;
        array_type* array;
        object_type* object;
    };

    // One member of a merge: objects merge, lists of the same length merge row by row, anything else
    // moves over the target.
    static void merge_member(value& target, value& source);
    void destroy() noexcept;
    void assign(const value& other);
    // Frees the current holder, then takes the new kind and payload.
    void replace(kind k, payload_type payload) noexcept;
    void expect(kind k, const char* name) const;

    payload_type payload_{.unsigned_integer = 0};
    kind kind_ = kind::empty;
};

} // namespace zar::core
