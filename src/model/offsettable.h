#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace tavelin {

// A fixed table indexed First..Last. Indexes outside a table are not errors: a lookup outside it
// yields an empty value and a write outside it goes to a scratch element that is thrown away.
template <typename T, int First, int Last>
class OffsetArray {
public:
    static constexpr int first = First;
    static constexpr int last = Last;
    static constexpr int count = Last - First + 1;

    static constexpr bool contains(int i) { return i >= First && i <= Last; }

    const T& operator[](int i) const { return contains(i) ? m_items[std::size_t(i - First)] : emptyValue(); }
    T& operator[](int i)
    {
        if (contains(i))
            return m_items[std::size_t(i - First)];
        m_scratch = T{};
        return m_scratch;
    }

    void fill(const T& value) { m_items.fill(value); }
    bool operator==(const OffsetArray& other) const { return m_items == other.m_items; }

private:
    static const T& emptyValue()
    {
        static const T empty{};
        return empty;
    }
    std::array<T, std::size_t(count)> m_items{};
    T m_scratch{};
};

// A table indexed 0..size()-1 whose size is set when it is re-created (LevelValue, WaterDepth).
// The same rule holds: reads outside give 0, writes outside are ignored.
template <typename T>
class Table {
public:
    Table() = default;
    explicit Table(int lastIndex) { recreate(lastIndex); }

    // Re-creates the table as (0 to lastIndex), all zero.
    void recreate(int lastIndex) { m_items.assign(std::size_t(lastIndex < 0 ? 0 : lastIndex + 1), T{}); }
    // Grows or shrinks the table to (0 to lastIndex), keeping the values that still fit.
    void resize(int lastIndex) { m_items.resize(std::size_t(lastIndex < 0 ? 0 : lastIndex + 1), T{}); }

    int lastIndex() const { return int(m_items.size()) - 1; }
    bool contains(int i) const { return i >= 0 && i < int(m_items.size()); }
    T operator[](int i) const { return contains(i) ? m_items[std::size_t(i)] : T{}; }
    void set(int i, T value)
    {
        if (contains(i))
            m_items[std::size_t(i)] = value;
    }
    bool operator==(const Table& other) const = default;

private:
    std::vector<T> m_items;
};

} // namespace tavelin
