// Sibling windows in creation order, as a vector whose front can be dropped in constant time:
// a parent closing its children removes them oldest first, and a form closing its controls
// one by one removes them newest first, so either end goes without moving the rest. Iterators
// cover the windows still in the list only.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/api/window.h"

namespace sim::store {

class WindowList {
public:
    using iterator = std::vector<win16::HWND>::iterator;
    using const_iterator = std::vector<win16::HWND>::const_iterator;
    using reverse_iterator = std::vector<win16::HWND>::reverse_iterator;
    using const_reverse_iterator = std::vector<win16::HWND>::const_reverse_iterator;

    iterator begin() { return m_windows.begin() + static_cast<std::ptrdiff_t>(m_head); }
    iterator end() { return m_windows.end(); }
    const_iterator begin() const { return m_windows.begin() + static_cast<std::ptrdiff_t>(m_head); }
    const_iterator end() const { return m_windows.end(); }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    bool empty() const { return m_head == m_windows.size(); }
    std::size_t size() const { return m_windows.size() - m_head; }
    win16::HWND front() const { return m_windows[m_head]; }
    void push_back(win16::HWND hwnd) { m_windows.push_back(hwnd); }

    // The dropped front is given back once it is half the vector, so the cost stays constant
    // on average and the memory within twice the windows held.
    void pop_front()
    {
        if (++m_head * 2 >= m_windows.size()) {
            m_windows.erase(m_windows.begin(), m_windows.begin() + static_cast<std::ptrdiff_t>(m_head));
            m_head = 0;
        }
    }
    void erase(iterator at) { m_windows.erase(at); }

private:
    std::vector<win16::HWND> m_windows;
    std::size_t m_head = 0; // the windows before it have left the list
};

} // namespace sim::store
