/*
 * Remembers a variable's old value, applies the new one and puts the old one back on destruction;
 * an absent value means unset, which differs from set but empty.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace zar::test_support {

// Sets or unsets one environment variable for a scope and restores it afterwards.
class scoped_env {
public:
    scoped_env(std::string name, const std::optional<std::string>& value) : name_(std::move(name))
    {
        // Copied before the change, since setenv may invalidate what getenv returned.
        if (const char* old = std::getenv(name_.c_str()))
            old_ = old;
        apply(value);
    }
    ~scoped_env() { apply(old_); }

    scoped_env(const scoped_env&) = delete;
    scoped_env& operator=(const scoped_env&) = delete;

private:
    void apply(const std::optional<std::string>& value) const
    {
        if (value)
            ::setenv(name_.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }

    std::string name_;
    std::optional<std::string> old_;
};

} // namespace zar::test_support
