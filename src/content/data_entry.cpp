/*
 * Reads JSON tables strictly: a field is returned checked, or a DataError names the file, the
 * entry and the field. load() and parse() make the top-level entry, and object(), item() and
 * list() open entries inside it that share the same document. The readers fetch fields through
 * value(), which notes each name asked for, and finish() then refuses any field nobody asked for.
 * Call finish() last, after the optional fields too, and on each nested entry as well, because
 * each keeps its own notes.
 */
#include "content/data_entry.h"

#include <cmath>
#include <sstream>

#include "platform/base/regular_file.h"

namespace tumbrix::content {

using engine::JsonView;

namespace {

// The largest shipped table is some 20 KB, and none nests deeper than a few levels.
constexpr engine::JsonLimits kTableLimits{std::size_t(1) << 20, 32};
// No list of a table holds more entries than this.
constexpr std::size_t kMaxListEntries = 1000;
// How much of a wrong value a message repeats.
constexpr std::size_t kShownValueBytes = 80;

// Limited in length, so that a large object found in place of a number does not fill the message.
std::string shownValue(const JsonView& v) {
    return engine::shortText(v.dump(), kShownValueBytes);
}

}  // namespace

// The value is a view into the document, so the entry holds a share of the document for as long as
// it exists. The record of fields read starts empty, even for a second entry opened on the same
// object.
DataEntry::DataEntry(std::shared_ptr<const engine::JsonDocument> doc, JsonView value,
                     std::string file, std::string label, std::string prefix)
    : doc_(std::move(doc)),
      value_(value),
      file_(std::move(file)),
      label_(std::move(label)),
      prefix_(std::move(prefix)) {}

DataEntry DataEntry::load(const std::filesystem::path& dir, const std::string& name) {
    std::string file = (dir / name).string();
    // Only a small regular file: a FIFO would hang the start, a device never end.
    std::string text, why;
    // The same size limit applies here and in the parser, so an oversized file is turned down
    // before it is parsed.
    if (!engine::readRegularFile(file, kTableLimits.maxBytes, text, why))
        throw DataError(file + ": cannot be read: " + why);
    return parse(file, text);
}

// JSON errors are rethrown as DataError with the file's name, so a caller has one type to catch.
DataEntry DataEntry::parse(const std::string& file, const std::string& text) {
    std::shared_ptr<engine::JsonDocument> doc;
    try {
        doc =
            std::make_shared<engine::JsonDocument>(engine::JsonDocument::parse(text, kTableLimits));
    } catch (const engine::JsonError& e) {
        throw DataError(file + ": " + e.what());
    }
    if (!doc->root().isObject()) throw DataError(file + ": expected an object at the top level");
    // Taken before the call below, because arguments may be evaluated in any order and doc could
    // already be moved from when root() is called.
    JsonView root = doc->root();
    return DataEntry(std::move(doc), root, file, "", "");
}

// A null counts as absent, as it does in value(). Asking here does not mark the field as read, so
// finish() still refuses one that is only tested for.
bool DataEntry::has(const char* field) const {
    auto v = value_.find(field);
    return v && !v->isNull();
}

std::string DataEntry::fieldName(const char* field) const {
    return prefix_ + field;
}

// For an object colour without its alpha, the message ends like: theme 3 "Dawn": field
// "start.alpha": missing, expected a number 0..1.
void DataEntry::failWith(const char* field, const std::string& what) const {
    std::string where = file_ + ": ";
    if (!label_.empty()) where += label_ + ": ";
    throw DataError(where + "field \"" + fieldName(field) + "\": " + what);
}

void DataEntry::failEntry(const std::string& what) const {
    throw DataError(file_ + ": " + (label_.empty() ? "" : label_ + ": ") + what);
}

// Never returns, and the readers depend on that: they use the value right after their check
// without testing it again.
void DataEntry::fail(const char* field, const std::string& expected) const {
    auto v = value_.find(field);
    if (!v || v->isNull()) failWith(field, "missing, expected " + expected);
    failWith(field, "expected " + expected + ", got " + shownValue(*v));
}

std::optional<JsonView> DataEntry::value(const char* field) const {
    // Noted before the lookup, so an optional field that is present but null does not count as
    // unknown in finish().
    read_.insert(field);
    auto v = value_.find(field);
    if (!v || v->isNull()) return std::nullopt;
    return v;
}

namespace {

// Writes a bound for messages. A plain stream would turn 1000000 into 1e+06, while its six digits
// suit fractions: 0.1f, widened to double, still shows as 0.1.
std::string shown(double v) {
    std::ostringstream s;
    // Whole bounds as written, without an exponent.
    if (v == std::floor(v) && std::abs(v) < 1e15)
        s << static_cast<long long>(v);
    else
        s << v;
    return s.str();
}

std::string range(double lo, double hi) {
    return shown(lo) + ".." + shown(hi);
}

}  // namespace

int DataEntry::whole(const char* field, int lo, int hi) const {
    auto v = value(field);
    // With equal bounds only one value is possible, so the message names it instead of a range
    // such as 4..4.
    std::string expected = lo == hi ? std::to_string(lo) : "a whole number " + range(lo, hi);
    if (!v || !v->isWhole()) fail(field, expected);
    // Compared as a double first, so a number past the int64 range is refused, not wrapped.
    double d = v->number();
    if (d < lo || d > hi) fail(field, expected);
    // The range check has already confined the value to int bounds, so the cast loses nothing.
    return static_cast<int>(v->whole());
}

float DataEntry::number(const char* field, float lo, float hi) const {
    auto v = value(field);
    std::string expected = "a number " + range(lo, hi);
    if (!v || !v->isNumber()) fail(field, expected);
    double d = v->number();
    // Written as a negation so that a NaN, for which both comparisons are false, is refused too.
    if (!(d >= lo && d <= hi)) fail(field, expected);
    // Through double, as a float literal with the same digits would be.
    return static_cast<float>(d);
}

// An empty text is refused like a wrong type, so callers need not test for one.
std::string DataEntry::text(const char* field) const {
    auto v = value(field);
    if (!v || !v->isString() || v->text().empty()) fail(field, "a text");
    return v->text();
}

bool DataEntry::flag(const char* field) const {
    auto v = value(field);
    if (!v || !v->isBool()) fail(field, "true or false");
    return v->boolean();
}

namespace {

// Takes exactly a # and six digits in either case; the short form #rgb is refused. Each digit
// shifts the earlier ones up by four bits: "#ff8000" goes through 0xf, 0xff, 0xff8 and so on to
// 0xff8000. On failure rgb may hold part of a number, so use it only after true.
bool parseHex(const std::string& s, unsigned& rgb) {
    if (s.size() != 7 || s[0] != '#') return false;
    rgb = 0;
    for (size_t i = 1; i < 7; ++i) {
        char ch = s[i];
        int d = ch >= '0' && ch <= '9'   ? ch - '0'
                : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                         : -1;
        if (d < 0) return false;
        rgb = rgb * 16 + unsigned(d);
    }
    return true;
}

}  // namespace

unsigned DataEntry::rgb(const char* field) const {
    auto v = value(field);
    unsigned out = 0;
    if (!v || !v->isString() || !parseHex(v->text(), out)) fail(field, "a colour \"#rrggbb\"");
    return out;
}

// A plain text gives a colour without a stated alpha; the object form must have both fields.
engine::Color DataEntry::colour(const char* field) const {
    static const char* kExpected =
        "a colour \"#rrggbb\" or {\"rgb\": \"#rrggbb\", \"alpha\": 0..1}";
    auto v = value(field);
    unsigned rgb = 0;
    if (v && v->isString()) {
        if (!parseHex(v->text(), rgb)) fail(field, kExpected);
        return engine::Color::hex(rgb);
    }
    if (!v || !v->isObject()) fail(field, kExpected);
    DataEntry inner = object(field);
    rgb = inner.rgb("rgb");
    float alpha = inner.number("alpha", 0, 1);
    // The outer entry's finish() looks only at its own keys, so a misspelt field inside the colour
    // has to be caught here.
    inner.finish();
    return engine::Color::hex(rgb, alpha);
}

// Keeps this entry's label and extends the prefix, so deeper objects add up to names like a.b.c.
DataEntry DataEntry::object(const char* field) const {
    auto v = value(field);
    if (!v || !v->isObject()) fail(field, "an object");
    return DataEntry(doc_, *v, file_, label_, fieldName(field) + ".");
}

// The given label replaces this entry's own instead of following it, as in list(), so it should
// say by itself where the object is.
DataEntry DataEntry::item(const char* field, std::string label) const {
    auto v = value(field);
    if (!v || !v->isObject()) fail(field, "an object");
    return DataEntry(doc_, *v, file_, std::move(label), "");
}

// Builds the labels at once from the current one, so rename this entry before calling if its new
// name should appear in them. With the label "level 12", the item label "wave" and first 1, the
// second object becomes "level 12, wave 2".
std::vector<DataEntry> DataEntry::list(const char* field, const std::string& itemLabel,
                                       int first) const {
    auto v = value(field);
    if (!v || !v->isArray()) fail(field, "a list");
    // Checked before any entry is made, and reported by count rather than by contents.
    if (v->size() > kMaxListEntries)
        failWith(field, "expected a list of at most " + std::to_string(kMaxListEntries) +
                            " entries, got " + std::to_string(v->size()));
    std::vector<DataEntry> out;
    for (std::size_t i = 0; i < v->size(); ++i) {
        JsonView item = (*v)[i];
        std::string label = itemLabel + " " + std::to_string(first + int(i));
        if (!label_.empty()) label = label_ + ", " + label;
        if (!item.isObject())
            throw DataError(file_ + ": " + label + ": expected an object, got " + shownValue(item));
        out.push_back(DataEntry(doc_, item, file_, label, ""));
    }
    return out;
}

// One wrong number fails the whole list, and the message then shows the list, not the position.
std::vector<float> DataEntry::numbers(const char* field, float lo, float hi, int minCount,
                                      int maxCount) const {
    auto v = value(field);
    std::string expected = "a list of " + range(minCount, maxCount) + " numbers " + range(lo, hi);
    if (!v || !v->isArray() || int(v->size()) < minCount || int(v->size()) > maxCount)
        fail(field, expected);
    std::vector<float> out;
    for (std::size_t i = 0; i < v->size(); ++i) {
        JsonView n = (*v)[i];
        if (!n.isNumber() || !(n.number() >= lo && n.number() <= hi)) fail(field, expected);
        out.push_back(static_cast<float>(n.number()));
    }
    return out;
}

int DataEntry::listSize(const char* field, int lo, int hi) const {
    auto v = value(field);
    std::string expected = "a list of " + range(lo, hi) + " entries";
    if (!v || !v->isArray()) fail(field, expected);
    int n = int(v->size());
    // The type was checked above, so this message can give the count: an empty list with bounds
    // 1..1000 reports "expected a list of 1..1000 entries, got 0".
    if (n < lo || n > hi) failWith(field, "expected " + expected + ", got " + std::to_string(n));
    return n;
}

// Stops at the first unknown field, so a file with several is reported one at a time.
void DataEntry::finish() const {
    for (const std::string& k : value_.keys())
        if (!read_.count(k)) failWith(k.c_str(), "unknown field");
}

}  // namespace tumbrix::content
