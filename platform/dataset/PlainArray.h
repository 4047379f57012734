#pragma once
// A growable array of plain values (trivially copyable; new elements are
// left unset, a cell is read only once written). Large arrays take their
// pages straight from the system: growing remaps them without copying and
// without holding the old copy beside the new one, and room not yet written
// takes no memory. So a dataset filling row by row, not knowing how many
// rows come, needs no more memory than its values.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace plainarray {
// Blocks of at least this many bytes are mapped pages.
constexpr size_t kMapped = size_t(64) << 10;
void* map(size_t bytes);
void* remap(void* p, size_t oldBytes, size_t newBytes);
void unmap(void* p, size_t bytes);
size_t pageRound(size_t bytes);
} // namespace plainarray

template <class T>
class PlainArray {
    static_assert(std::is_trivially_copyable_v<T>, "plain values only");

public:
    PlainArray() = default;
    PlainArray(PlainArray&& o) noexcept { take(o); }
    PlainArray& operator=(PlainArray&& o) noexcept
    {
        if (this != &o) {
            release();
            take(o);
        }
        return *this;
    }
    PlainArray(const PlainArray&) = delete;
    PlainArray& operator=(const PlainArray&) = delete;
    ~PlainArray() { release(); }

    size_t size() const { return m_size; }
    size_t capacity() const { return m_cap; }
    bool empty() const { return m_size == 0; }
    T* data() { return m_data; }
    const T* data() const { return m_data; }
    const T* constData() const { return m_data; }
    T& operator[](size_t i) { return m_data[i]; }
    const T& operator[](size_t i) const { return m_data[i]; }

    // New elements are unset.
    void resize(size_t n)
    {
        if (n > m_cap)
            setRoom(n > 2 * m_cap ? n : 2 * m_cap);
        m_size = n;
    }
    void reserve(size_t n)
    {
        if (n > m_cap)
            setRoom(n);
    }
    void clear() { m_size = 0; }
    void shrink_to_fit()
    {
        if (m_cap > m_size)
            setRoom(m_size);
    }
    void append(const T* values, size_t n)
    {
        const size_t at = m_size;
        resize(at + n);
        if (n)
            std::memcpy(m_data + at, values, n * sizeof(T));
    }

private:
    static size_t bytesFor(size_t cap)
    {
        const size_t b = cap * sizeof(T);
        return b >= plainarray::kMapped ? plainarray::pageRound(b) : b;
    }
    void setRoom(size_t cap)
    {
        const size_t oldBytes = bytesFor(m_cap), bytes = bytesFor(cap);
        const bool mapped = oldBytes >= plainarray::kMapped, toMapped = bytes >= plainarray::kMapped;
        void* p = nullptr;
        if (cap == 0) {
            release();
            return;
        }
        if (mapped && toMapped) {
            p = plainarray::remap(m_data, oldBytes, bytes);
        } else if (toMapped || mapped) {
            // Between the heap and mapped pages: copied once.
            p = toMapped ? plainarray::map(bytes) : std::malloc(bytes);
            if (!p)
                throw std::bad_alloc();
            const size_t kept = m_size < cap ? m_size : cap;
            if (kept)
                std::memcpy(p, m_data, kept * sizeof(T));
            release();
            m_size = kept;
        } else {
            p = std::realloc(m_data, bytes);
        }
        if (!p)
            throw std::bad_alloc();
        m_data = static_cast<T*>(p);
        m_cap = bytes / sizeof(T);
        if (m_size > m_cap)
            m_size = m_cap;
    }
    void release()
    {
        if (m_data) {
            const size_t bytes = bytesFor(m_cap);
            if (bytes >= plainarray::kMapped)
                plainarray::unmap(m_data, bytes);
            else
                std::free(m_data);
        }
        m_data = nullptr;
        m_size = m_cap = 0;
    }
    void take(PlainArray& o)
    {
        m_data = std::exchange(o.m_data, nullptr);
        m_size = std::exchange(o.m_size, 0);
        m_cap = std::exchange(o.m_cap, 0);
    }

    T* m_data = nullptr;
    size_t m_size = 0, m_cap = 0;
};
