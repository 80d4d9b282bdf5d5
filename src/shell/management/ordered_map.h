#pragma once
// A map that iterates in insertion order; assigning to an existing key keeps
// its position. The shell's per-window maps need this: gap protection walks
// the placed windows from the latest to the earliest, restore walks the
// originals in the order they were taken.

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <list>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tessiva {

template <typename Key, typename Value>
class OrderedMap {
public:
    using Entry = std::pair<const Key, Value>;
    using iterator = typename std::list<Entry>::iterator;
    using const_iterator = typename std::list<Entry>::const_iterator;

    OrderedMap() = default;
    OrderedMap(const OrderedMap& other) { *this = other; }
    OrderedMap& operator=(const OrderedMap& other) {
        if (this != &other) {
            clear();
            for (const auto& [k, v] : other.entries_) set(k, v);
        }
        return *this;
    }
    OrderedMap(OrderedMap&&) noexcept = default;
    OrderedMap& operator=(OrderedMap&&) noexcept = default;

    // Inserts at the end, or replaces the value in place.
    Value& set(const Key& key, Value value) {
        auto found = index_.find(key);
        if (found != index_.end()) {
            found->second->second = std::move(value);
            return found->second->second;
        }
        entries_.emplace_back(key, std::move(value));
        auto last = std::prev(entries_.end());
        index_.emplace(key, last);
        return last->second;
    }

    bool contains(const Key& key) const { return index_.count(key) != 0; }

    Value* find(const Key& key) {
        auto found = index_.find(key);
        return found == index_.end() ? nullptr : &found->second->second;
    }
    const Value* find(const Key& key) const {
        auto found = index_.find(key);
        return found == index_.end() ? nullptr : &found->second->second;
    }

    Value& at(const Key& key) {
        Value* v = find(key);
        if (!v) throw std::out_of_range("OrderedMap::at");
        return *v;
    }
    const Value& at(const Key& key) const {
        const Value* v = find(key);
        if (!v) throw std::out_of_range("OrderedMap::at");
        return *v;
    }

    bool erase(const Key& key) {
        auto found = index_.find(key);
        if (found == index_.end()) return false;
        entries_.erase(found->second);
        index_.erase(found);
        return true;
    }

    void clear() {
        entries_.clear();
        index_.clear();
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // Keys in insertion order, copied: safe to iterate while erasing.
    std::vector<Key> keys() const {
        std::vector<Key> out;
        out.reserve(entries_.size());
        for (const auto& e : entries_) out.push_back(e.first);
        return out;
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    auto rbegin() const { return entries_.rbegin(); }
    auto rend() const { return entries_.rend(); }

private:
    std::list<Entry> entries_;
    std::unordered_map<Key, iterator> index_;
};

}  // namespace tessiva
