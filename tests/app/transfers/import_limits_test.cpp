// Every model's pages over its simulator's block, none of them shown: an imported file may set every
// whole-number field to the smallest and the largest number it holds, and those are what the device
// is sent; one past either end is refused, naming the field. Every other leaf (flags, addresses,
// options) takes a value its page takes and refuses one its page refuses, naming the field and the
// value, and a refused value sends nothing. A model's own export is taken back over blocks of 0xFF
// and 0x80 bytes and changes nothing the device is sent. The file goes through the same check and
// merge as File > Import Settings.

#include "app/editor/device_settings.hpp"
#include "app/transfers/import_check.hpp"
#include "app/transfers/settings_yaml.hpp"
#include "core/settings/address_fields.hpp"
#include "core/value/value_conversions.hpp"
#include "core/value/yaml_text.hpp"
#include "tests/app/support/block_settings.hpp"
#include "tests/app/support/model_blocks.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/shown_settings.hpp"

#include <QTest>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using zar::core::value;
using zar::test_support::shown_settings;

namespace {

using bytes = std::vector<std::uint8_t>;

// One step of a path such as "kline_1.init_table[3].time_ms": a member name, or an index.
struct path_step {
    std::string key;
    std::optional<std::size_t> index;
};

std::vector<path_step> steps_of(const std::string& path)
{
    std::vector<path_step> steps;
    std::size_t at = 0;
    while (at < path.size()) {
        if (path[at] == '.') {
            ++at;
        } else if (path[at] == '[') {
            const std::size_t close = path.find(']', at);
            steps.push_back({"", std::stoul(path.substr(at + 1, close - at - 1))});
            at = close + 1;
        } else {
            const std::size_t end = std::min(path.find_first_of(".[", at), path.size());
            steps.push_back({path.substr(at, end - at), std::nullopt});
            at = end;
        }
    }
    return steps;
}

// The node at `path`, or null.
value* node_at(value& tree, const std::string& path)
{
    value* node = &tree;
    for (const path_step& step : steps_of(path)) {
        if (step.index) {
            if (!node->is_array() || *step.index >= node->get_array().size())
                return nullptr;
            node = &node->get_array()[*step.index];
        } else {
            node = node->is_object() ? node->find(step.key) : nullptr;
        }
        if (node == nullptr)
            return nullptr;
    }
    return node;
}

bool is_whole_number(const value* v)
{
    return v != nullptr && (v->is_integer() || v->is_unsigned());
}

// A file that gives only `number` at `path`: the lists on the way give their other rows empty, or
// as the tree holds them where a row is no object.
value one_number_file(const value& tree, const std::string& path, const value& number)
{
    value file = value::object_type{};
    value* at = &file;
    const value* held = &tree;
    for (const path_step& step : steps_of(path)) {
        if (step.index) {
            value::array_type rows;
            for (const value& row : held->get_array())
                rows.push_back(row.is_object() ? value(value::object_type{}) : row);
            *at = std::move(rows);
            at = &at->get_array()[*step.index];
            held = &held->get_array()[*step.index];
        } else {
            if (!at->is_object())
                *at = value::object_type{};
            at = &at->get_object()[step.key];
            held = &held->at(step.key);
        }
    }
    *at = number;
    return file;
}

// A number as a YAML file gives it: signed when negative, else unsigned.
value file_number(std::int64_t n)
{
    return n < 0 ? value(n) : value(static_cast<std::uint64_t>(n));
}

// The number in the kind the device's serializer gives the field.
value in_kind_of(const value& held, const value& number)
{
    return held.is_integer() ? value(zar::core::to_int64(number)) : value(zar::core::to_uint64(number));
}

// The first path where the two trees differ, or "".
std::string first_difference(const value& a, const value& b, const std::string& path = "")
{
    if (a.is_object() && b.is_object()) {
        for (const auto& [key, member] : a.get_object()) {
            const value* other = b.find(key);
            if (other == nullptr)
                return path + "." + key;
            const std::string found = first_difference(member, *other, path + "." + key);
            if (!found.empty())
                return found;
        }
        return a.get_object().size() == b.get_object().size() ? std::string() : path;
    }
    if (a.is_array() && b.is_array() && a.get_array().size() == b.get_array().size()) {
        for (std::size_t i = 0; i < a.get_array().size(); ++i) {
            const std::string found =
                first_difference(a.get_array()[i], b.get_array()[i], path + "[" + std::to_string(i) + "]");
            if (!found.empty())
                return found;
        }
        return std::string();
    }
    return a == b ? std::string() : (path.empty() ? std::string("top level") : path);
}

// A model's pages over a block, with what an import is judged by.
struct import_bench {
    explicit import_bench(int code, bytes block)
        : shown(zar::test_support::block_device(code, std::move(block))),
          settings(zar::test_support::block_settings_of(*shown.device)),
          limits(zar::zel::import_limits(*shown.device, *shown.root, shown.tree())),
          kinds(zar::zel::field_kinds(*shown.device, settings, shown.tree()))
    {}

    // What File > Import Settings does with a file already read: the check, then the merge. The
    // block is not written between imports, so the fields' kinds stay those of the first read.
    zar::zel::settings_load import(const value& file)
    {
        return zar::zel::merge_settings(shown.tree(), kinds, file, [this](const value& conformed) {
            return zar::zel::import_refusal(*shown.device, settings, limits, kinds, conformed);
        });
    }

    // The block a write of the tree sends, over the block last read.
    bytes written()
    {
        bytes out = settings.block;
        settings.serializer->set(shown.tree(), out.data(), settings.size());
        return out;
    }

    value decoded(const bytes& block) { return settings.serializer->get(block.data(), settings.size()); }

    shown_settings shown;
    zar::test_support::block_settings& settings;
    zar::core::field_ranges limits;
    value kinds;
};

// Every field of the limits that the tree holds as a whole number.
std::vector<std::pair<std::string, zar::core::number_range>> numeric_fields(import_bench& bench)
{
    std::vector<std::pair<std::string, zar::core::number_range>> fields;
    for (const auto& [path, range] : bench.limits) {
        if (is_whole_number(node_at(bench.shown.tree(), path)))
            fields.emplace_back(path, range);
    }
    return fields;
}

// The refusal of a file setting only `path` to the number, or nothing when it is taken.
std::optional<QString> refusal_of(import_bench& bench, const std::string& path, const value& number)
{
    return bench.import(one_number_file(bench.shown.tree(), path, number)).refusal;
}

enum class leaf_kind { whole_number, flag, ipv4, mac, option };

leaf_kind kind_of(const std::string& path, const value& held, const zar::core::address_fields& addresses)
{
    if (const auto address = addresses.find(path); address != addresses.end())
        return address->second == zar::core::address_kind::ipv4 ? leaf_kind::ipv4 : leaf_kind::mac;
    if (held.is_bool())
        return leaf_kind::flag;
    return held.is_string() ? leaf_kind::option : leaf_kind::whole_number;
}

// A value a leaf of `kind` takes from a file, given what it holds, and one it refuses with the text
// the refusal names it by.
struct leaf_rule {
    leaf_kind kind;
    std::function<value(const value& held)> accepted;
    value refused;
    const char* named;
};

value same(const value& held)
{
    return held;
}

value flipped(const value& held)
{
    return value(!held.get_bool());
}

value fixed(const char* text)
{
    return value(text);
}

const std::vector<leaf_rule>& leaf_rules()
{
    static const std::vector<leaf_rule> rules = {
        {leaf_kind::whole_number, same, value(1.5), "found 1.5"},
        {leaf_kind::whole_number, same, value(true), "found true"},
        {leaf_kind::flag, flipped, value(std::uint64_t{2}), "found 2"},
        {leaf_kind::flag, flipped, value(0.5), "found 0.5"},
        {leaf_kind::ipv4, [](const value&) { return fixed("10.20.30.40"); }, value("300.1.1.1"), "'300.1.1.1'"},
        {leaf_kind::ipv4, [](const value&) { return fixed("10.20.30.40"); }, value("1.2.3"), "'1.2.3'"},
        {leaf_kind::mac, [](const value&) { return fixed("02:1b:2c:3d:4e:5f"); }, value("02:1b:2c:3d:4e"),
         "'02:1b:2c:3d:4e'"},
        {leaf_kind::option, same, value("no such label"), "no such label"},
    };
    return rules;
}

struct leaf {
    std::string path;
    const leaf_rule* rule;
};

void collect_leaves(const value& kinds, const std::string& path, const zar::core::address_fields& addresses,
                    std::vector<leaf>& out)
{
    if (kinds.is_object()) {
        for (const auto& [key, member] : kinds.get_object())
            collect_leaves(member, path.empty() ? key : path + "." + key, addresses, out);
    } else if (kinds.is_array()) {
        for (std::size_t i = 0; i < kinds.get_array().size(); ++i)
            collect_leaves(kinds.get_array()[i], path + "[" + std::to_string(i) + "]", addresses, out);
    } else if (!(kinds.is_string() && kinds.get_string() == "N/A")) {
        for (const leaf_rule& rule : leaf_rules()) {
            if (rule.kind == kind_of(path, kinds, addresses))
                out.push_back({path, &rule});
        }
    }
}

// Every leaf of the fields' kinds with each rule of its kind.
std::vector<leaf> rule_leaves(import_bench& bench)
{
    std::vector<leaf> leaves;
    collect_leaves(bench.kinds, std::string(), bench.settings.serializer->addresses(), leaves);
    return leaves;
}

void add_model_rows()
{
    QTest::addColumn<int>("code");
    for (const zar::test_support::model_block& model : zar::test_support::model_blocks())
        QTest::newRow(model.name) << static_cast<int>(model.code);
}

} // namespace

class import_limits_test : public QObject {
    Q_OBJECT

private slots:
    void every_field_takes_its_ends_and_refuses_past_them_data() { add_model_rows(); }

    void every_field_takes_its_ends_and_refuses_past_them()
    {
        QFETCH(int, code);
        import_bench bench(code, zar::test_support::model_block_of(code).factory_block());
        const auto fields = numeric_fields(bench);
        QVERIFY(!fields.empty());
        for (const auto& [path, range] : fields) {
            const QString named = QString::fromStdString(path) + ": ";
            std::vector<value> past;
            if (range.max < std::numeric_limits<std::uint64_t>::max())
                past.emplace_back(range.max + 1);
            if (range.min > std::numeric_limits<std::int64_t>::min())
                past.push_back(file_number(range.min - 1));
            for (const value& number : past) {
                const auto why = refusal_of(bench, path, number);
                QVERIFY2(why && why->startsWith(named), qPrintable(named + why.value_or("taken")));
            }
        }
        const value before = bench.decoded(bench.written());
        for (const bool largest : {true, false}) {
            value file = bench.shown.tree();
            value expected = before;
            for (const auto& [path, range] : fields) {
                const value end = largest ? value(range.max) : file_number(range.min);
                *node_at(file, path) = end;
                value* sent = node_at(expected, path);
                *sent = in_kind_of(*sent, end);
            }
            const zar::zel::settings_load loaded = bench.import(file);
            QVERIFY2(!loaded.refusal, qPrintable(loaded.refusal.value_or("")));
            const value sent = bench.decoded(bench.written());
            QVERIFY2(sent == expected, first_difference(sent, expected).c_str());
        }
    }

    void every_leaf_takes_what_its_page_takes_and_refuses_the_rest_data() { add_model_rows(); }

    void every_leaf_takes_what_its_page_takes_and_refuses_the_rest()
    {
        QFETCH(int, code);
        import_bench bench(code, zar::test_support::model_block_of(code).factory_block());
        const std::vector<leaf> leaves = rule_leaves(bench);
        QVERIFY(!leaves.empty());
        const bytes unchanged = bench.written();
        for (const leaf& l : leaves) {
            const auto why = refusal_of(bench, l.path, l.rule->refused);
            const QString named = QString::fromStdString(l.path) + ": ";
            QVERIFY2(why && why->startsWith(named) && why->contains(l.rule->named),
                     qPrintable(named + l.rule->named + " / " + why.value_or("taken")));
        }
        QVERIFY(bench.written() == unchanged);
        value file = bench.shown.tree();
        for (const leaf& l : leaves)
            *node_at(file, l.path) = l.rule->accepted(*node_at(bench.kinds, l.path));
        const zar::zel::settings_load loaded = bench.import(file);
        QVERIFY2(!loaded.refusal, qPrintable(loaded.refusal.value_or("")));
        value sent = bench.decoded(bench.written());
        for (const leaf& l : leaves) {
            const value expected = l.rule->accepted(*node_at(bench.kinds, l.path));
            QVERIFY2(*node_at(sent, l.path) == expected, l.path.c_str());
        }
    }

    void an_export_is_taken_back_over_any_block_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("fill");
        for (const zar::test_support::model_block& model : zar::test_support::model_blocks()) {
            for (const int fill : {0xFF, 0x80})
                QTest::addRow("%s, 0x%X", model.name, fill) << static_cast<int>(model.code) << fill;
        }
    }

    void an_export_is_taken_back_over_any_block()
    {
        QFETCH(int, code);
        QFETCH(int, fill);
        const std::size_t size = zar::test_support::model_block_of(code).factory_block().size();
        import_bench bench(code, bytes(size, static_cast<std::uint8_t>(fill)));
        const bytes unchanged = bench.written();
        value file;
        file.from_yaml_text(zar::core::to_yaml_text(bench.shown.tree()));
        const zar::zel::settings_load loaded = bench.import(file);
        QVERIFY2(!loaded.refusal, qPrintable(loaded.refusal.value_or("")));
        QVERIFY(bench.written() == unchanged);
    }
};

ZAR_QTEST(import_limits_test)
#include "import_limits_test.moc"
