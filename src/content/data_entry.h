#pragma once
// Reads one entry of a data file field by field: every field must be there, of the right
// type and in range, and a failure names the file, the entry and the field.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/math.h"
#include "platform/net/json.h"

namespace tumbrix::content {

/// A data file that cannot be read, is not JSON, or holds a wrong entry. The message reads
/// `FILE: ENTRY: field "NAME": expected WHAT, got VALUE`.
class DataError : public engine::Error {
  public:
    using Error::Error;
};

/// One object of a data file (the file's top level, a table row, or an object inside one).
class DataEntry {
  public:
    /// Reads and parses `dir`/`name`; the result is the file's top-level object.
    static DataEntry load(const std::filesystem::path& dir, const std::string& name);
    /// The top-level object of `text`, reported as coming from `file`.
    static DataEntry parse(const std::string& file, const std::string& text);

    const std::string& file() const { return file_; }
    /// How messages name this entry, e.g. `level 12`.
    const std::string& label() const { return label_; }

    bool has(const char* field) const;
    /// A whole number lo..hi.
    int whole(const char* field, int lo, int hi) const;
    /// The field when it is there (then checked as whole()), else `otherwise`.
    int wholeOr(const char* field, int lo, int hi, int otherwise) const;
    /// The position in `names` of the name the field holds (an entry of the list `listName`
    /// refers to another by name).
    int nameOf(const char* field, const std::vector<std::string>& names,
               const char* listName) const;
    /// A number lo..hi, as a float (written the way the value reads, e.g. 1.43).
    float number(const char* field, float lo, float hi) const;
    std::string text(const char* field) const;
    bool flag(const char* field) const;
    /// "#rrggbb", as 0xRRGGBB.
    unsigned rgb(const char* field) const;
    /// "#rrggbb", or {"rgb": "#rrggbb", "alpha": 0..1}.
    engine::Color colour(const char* field) const;
    /// One of the names, as its value.
    template <class T>
    T choice(const char* field, std::initializer_list<std::pair<const char*, T>> names) const;
    /// An object field, read as part of this entry (fields inside it are named `field.inner`).
    DataEntry object(const char* field) const;
    /// An object field read as an entry of its own, named `label` in messages.
    DataEntry item(const char* field, std::string label) const;
    /// Each object of an array field, as an entry `itemLabel N` (counting from `first`).
    std::vector<DataEntry> list(const char* field, const std::string& itemLabel,
                                int first = 0) const;
    /// An array field of numbers, each lo..hi, with minCount..maxCount of them.
    std::vector<float> numbers(const char* field, float lo, float hi, int minCount,
                               int maxCount) const;
    /// An array field's length, checked to lie in lo..hi.
    int listSize(const char* field, int lo, int hi) const;

    /// Names this entry after it is read, e.g. with its id: `pool enemy 9 "stinger"`.
    void rename(std::string label) { label_ = std::move(label); }
    /// Fails on a field this entry does not know (most often a misspelt one).
    void finish() const;

    /// Throws a DataError about `field`: expected `expected`, got the field's value.
    [[noreturn]] void fail(const char* field, const std::string& expected) const;
    /// Throws a DataError about the entry as a whole.
    [[noreturn]] void failEntry(const std::string& what) const;

  private:
    DataEntry(std::shared_ptr<const engine::JsonDocument> doc, engine::JsonView value,
              std::string file, std::string label, std::string prefix);

    std::optional<engine::JsonView> value(const char* field) const;
    std::string fieldName(const char* field) const;
    [[noreturn]] void failWith(const char* field, const std::string& what) const;

    std::shared_ptr<const engine::JsonDocument> doc_;
    engine::JsonView value_;
    std::string file_;
    std::string label_;
    std::string prefix_;
    mutable std::set<std::string> read_;
};

template <class T>
T DataEntry::choice(const char* field,
                    std::initializer_list<std::pair<const char*, T>> names) const {
    int i = -1;
    std::optional<engine::JsonView> v = value(field);
    if (v && v->isString()) {
        int k = 0;
        for (const auto& n : names) {
            if (v->text() == n.first) i = k;
            ++k;
        }
    }
    if (i < 0) {
        std::string all;
        for (const auto& n : names)
            all += (all.empty() ? "\"" : ", \"") + std::string(n.first) + "\"";
        fail(field, "one of " + all);
    }
    return (names.begin() + i)->second;
}

}  // namespace tumbrix::content
