#include "core/settings/json_reader.h"
#include "core/common/utf8.h"

#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tessiva {
namespace {

// The value of an existing member called `name`, or null. Small objects are
// searched directly; large ones through an index of their keys, made once
// they reach kIndexFrom members and kept up to date by the caller.
constexpr std::size_t kIndexFrom = 16;

Json* find_member(Json::object_t& members, std::unordered_map<std::string, std::size_t>& index,
                  const std::string& name) {
    if (members.size() < kIndexFrom) {
        for (auto& member : members) {
            if (member.first == name) return &member.second;
        }
        return nullptr;
    }
    if (index.empty()) {
        for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(members.size()); ++i) {
            index.emplace((members.begin() + i)->first, static_cast<std::size_t>(i));
        }
    }
    if (const auto found = index.find(name); found != index.end()) {
        return &(members.begin() + static_cast<std::ptrdiff_t>(found->second))->second;
    }
    index.emplace(name, members.size());
    return nullptr;
}

// Builds the tree from the parser's events. Keys are appended to their
// object; a repeated key is found by a linear look (small objects) or an
// index of the object's keys made once it grows large. The first repetition
// is noted with its place and the reading goes on, so that malformed text
// later on is still reported as such.
class TreeBuilder : public nlohmann::json_sax<Json> {
public:
    explicit TreeBuilder(Json& root) : root_(root) {}

    std::optional<RepeatedKey> repeated_key() && { return std::move(repeated_); }

    bool null() override { return place(nullptr); }
    bool boolean(bool value) override { return place(value); }
    bool number_integer(number_integer_t value) override { return place(value); }
    bool number_unsigned(number_unsigned_t value) override { return place(value); }
    bool number_float(number_float_t value, const string_t&) override { return place(value); }
    bool string(string_t& value) override { return place(std::move(value)); }
    bool binary(binary_t& value) override { return place(std::move(value)); }

    bool start_object(std::size_t) override {
        JsonStep step = next_step();
        open_.push_back({insert(Json::value_t::object), {}, std::move(step)});
        return true;
    }
    bool key(string_t& name) override {
        Open& object = open_.back();
        auto& members = object.value->get_ref<Json::object_t&>();
        last_key_ = name;
        slot_ = find_member(members, object.index, name);
        if (slot_) {
            if (!repeated_) repeated_ = RepeatedKey{open_path(), name};
        } else {
            // Appended directly: the look above has already ruled out a duplicate.
            members.Container::emplace_back(std::move(name), nullptr);
            slot_ = &members.back().second;
        }
        return true;
    }
    bool end_object() override {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        JsonStep step = next_step();
        open_.push_back({insert(Json::value_t::array), {}, std::move(step)});
        return true;
    }
    bool end_array() override {
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        // The same exception the tree parser throws.
        switch (error.id / 100) {
            case 1: throw static_cast<const nlohmann::detail::parse_error&>(error);
            case 4: throw static_cast<const nlohmann::detail::out_of_range&>(error);
            default: throw static_cast<const nlohmann::detail::exception&>(error);
        }
    }

private:
    struct Open {
        Json* value;
        std::unordered_map<std::string, std::size_t> index;  // key -> position, large objects only
        JsonStep step;                                        // its place in its parent (none for the root)
    };

    // Where the value about to be read sits in the open container.
    JsonStep next_step() const {
        if (open_.empty()) return {};
        const Json& container = *open_.back().value;
        if (container.is_array()) return {{}, container.size()};
        return {last_key_, std::nullopt};
    }

    std::vector<JsonStep> open_path() const {
        std::vector<JsonStep> path;
        for (std::size_t i = 1; i < open_.size(); ++i) path.push_back(open_[i].step);
        return path;
    }

    template <class Value>
    bool place(Value&& value) {
        insert(std::forward<Value>(value));
        return true;
    }

    // Where the next value goes: the root, the end of the open array, or the
    // slot of the key just read.
    template <class Value>
    Json* insert(Value&& value) {
        if (open_.empty()) {
            root_ = Json(std::forward<Value>(value));
            return &root_;
        }
        Json* container = open_.back().value;
        if (container->is_array()) {
            auto& elements = container->get_ref<Json::array_t&>();
            elements.emplace_back(std::forward<Value>(value));
            return &elements.back();
        }
        *slot_ = Json(std::forward<Value>(value));
        return slot_;
    }

    Json& root_;
    std::vector<Open> open_;
    Json* slot_ = nullptr;
    std::string last_key_;
    std::optional<RepeatedKey> repeated_;
};


// A direct reader for the JSON that settings files hold. It gives up (returns
// false) on anything it does not handle exactly as the library would, and on
// a repeated key: then the library's own parser reads the text, so that odd
// forms and every error message stay the library's, and the repetition is
// found with its place.
class PlainReader {
public:
    explicit PlainReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool read(Json& root) {
        if (!value(root, 0)) return false;
        skip_space();
        return p_ == end_;
    }

private:
    static constexpr int kMaxDepth = 512;

    void skip_space() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
        p_ += word.size();
        return true;
    }

    bool value(Json& out, int depth) {
        skip_space();
        if (p_ == end_ || depth > kMaxDepth) return false;
        switch (*p_) {
            case '{': return object(out, depth);
            case '[': return array(out, depth);
            case '"': {
                std::string text;
                if (!string(text)) return false;
                out = std::move(text);
                return true;
            }
            case 't': out = true; return literal("true");
            case 'f': out = false; return literal("false");
            case 'n': out = nullptr; return literal("null");
            default: return number(out);
        }
    }

    // Members and elements are gathered in scratch lists kept per depth and
    // moved into their container at its end, so each container allocates its
    // storage once, at its final size.
    bool object(Json& out, int depth) {
        ++p_;
        auto& members = scratch(objects_, depth);
        auto& index = indexes_[static_cast<std::size_t>(depth)];  // keys of a large object
        skip_space();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            out = Json::object();
            return true;
        }
        std::string name;
        while (true) {
            skip_space();
            if (p_ == end_ || *p_ != '"' || !string(name)) return false;
            skip_space();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            bool repeated = false;
            if (members.size() < kIndexFrom) {
                for (const auto& member : members) {
                    if (member.first == name) repeated = true;
                }
            } else {
                if (index.empty()) {
                    for (std::size_t i = 0; i < members.size(); ++i) index.emplace(members[i].first, i);
                }
                repeated = !index.emplace(name, members.size()).second;
            }
            if (repeated) return false;
            members.emplace_back(std::move(name), nullptr);
            if (!value(members.back().second, depth + 1)) return false;
            skip_space();
            if (p_ == end_) return false;
            if (*p_ == '}') {
                ++p_;
                break;
            }
            if (*p_ != ',') return false;
            ++p_;
        }
        out = Json::object();
        auto& target = out.get_ref<Json::object_t&>();
        target.reserve(members.size());
        for (auto& [key, member] : members) target.Container::emplace_back(std::move(key), std::move(member));
        members.clear();
        index.clear();
        return true;
    }

    bool array(Json& out, int depth) {
        ++p_;
        auto& elements = scratch(arrays_, depth);
        skip_space();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            out = Json::array();
            return true;
        }
        while (true) {
            elements.emplace_back();
            if (!value(elements.back(), depth + 1)) return false;
            skip_space();
            if (p_ == end_) return false;
            if (*p_ == ']') {
                ++p_;
                break;
            }
            if (*p_ != ',') return false;
            ++p_;
        }
        out = Json::array();
        auto& target = out.get_ref<Json::array_t&>();
        target.reserve(elements.size());
        for (Json& element : elements) target.push_back(std::move(element));
        elements.clear();
        return true;
    }

    // Sized once for every depth the reader accepts: references into these
    // lists stay valid while deeper levels are read.
    template <class List>
    static List& scratch(std::vector<List>& lists, int depth) {
        List& list = lists[static_cast<std::size_t>(depth)];
        list.clear();
        return list;
    }

    // Strings with the simple escapes and well-formed UTF-8; \u escapes and
    // anything else are left to the library.
    bool string(std::string& out) {
        ++p_;
        out.clear();
        const char* plain = p_;
        while (true) {
            if (p_ == end_) return false;
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out.append(plain, p_);
                ++p_;
                return true;
            }
            if (c < 0x20) return false;
            if (c == '\\') {
                out.append(plain, p_);
                if (++p_ == end_) return false;
                switch (*p_) {
                    case '"': out += '"'; break;
                    case '\\': out += '\\'; break;
                    case '/': out += '/'; break;
                    case 'b': out += '\b'; break;
                    case 'f': out += '\f'; break;
                    case 'n': out += '\n'; break;
                    case 'r': out += '\r'; break;
                    case 't': out += '\t'; break;
                    default: return false;
                }
                plain = ++p_;
                continue;
            }
            if (c < 0x80) {
                ++p_;
                continue;
            }
            if (!utf8_sequence()) return false;
        }
    }

    // One multi-byte UTF-8 sequence: no overlong forms, no surrogates, at most U+10FFFF.
    bool utf8_sequence() {
        const std::size_t length = utf8_sequence_length(p_, static_cast<std::size_t>(end_ - p_));
        if (length == 0) return false;
        p_ += length;
        return true;
    }

    // Integers of up to 18 digits exactly (non-negative ones unsigned, as the
    // library keeps them); reals through strtod, as the library does.
    bool number(Json& out) {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        const char* digits = p_;
        if (p_ == end_ || !is_digit(*p_)) return false;
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ != end_ && is_digit(*p_)) ++p_;
        }
        const std::size_t integer_digits = static_cast<std::size_t>(p_ - digits);
        bool real = false;
        if (p_ != end_ && *p_ == '.') {
            real = true;
            ++p_;
            if (p_ == end_ || !is_digit(*p_)) return false;
            while (p_ != end_ && is_digit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            real = true;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !is_digit(*p_)) return false;
            while (p_ != end_ && is_digit(*p_)) ++p_;
        }
        if (!real) {
            if (integer_digits > 18) return false;
            std::int64_t magnitude = 0;
            for (const char* d = digits; d != p_; ++d) magnitude = magnitude * 10 + (*d - '0');
            if (negative) {
                out = -magnitude;
            } else {
                out = static_cast<std::uint64_t>(magnitude);
            }
            return true;
        }
        const std::size_t length = static_cast<std::size_t>(p_ - start);
        char buffer[64];
        if (length >= sizeof buffer || *std::localeconv()->decimal_point != '.') return false;
        std::memcpy(buffer, start, length);
        buffer[length] = '\0';
        char* parsed_end = nullptr;
        const double v = std::strtod(buffer, &parsed_end);
        if (parsed_end != buffer + length || !std::isfinite(v)) return false;
        out = v;
        return true;
    }

    static bool is_digit(char c) { return c >= '0' && c <= '9'; }

    const char* p_;
    const char* end_;
    std::vector<std::vector<std::pair<std::string, Json>>> objects_ =
        std::vector<std::vector<std::pair<std::string, Json>>>(kMaxDepth + 1);
    std::vector<std::vector<Json>> arrays_ = std::vector<std::vector<Json>>(kMaxDepth + 1);
    std::vector<std::unordered_map<std::string, std::size_t>> indexes_ =
        std::vector<std::unordered_map<std::string, std::size_t>>(kMaxDepth + 1);
};

}  // namespace

ParsedJson parse_ordered_json(std::string_view text) {
    ParsedJson parsed;
    if (PlainReader(text).read(parsed.tree)) return parsed;
    parsed.tree = Json();
    TreeBuilder builder(parsed.tree);
    Json::sax_parse(text.begin(), text.end(), &builder);
    parsed.repeated_key = std::move(builder).repeated_key();
    return parsed;
}

}  // namespace tessiva
