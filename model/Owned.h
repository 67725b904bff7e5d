#pragma once
// Records held by their owner in a vector of unique_ptr.

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

// Takes item out of its owner's container, which frees it; a record that the
// container does not hold (or no container) is the caller's and is freed here.
// Takes item out of its owner's container and hands it over; a record that
// the container does not hold (or no container) is adopted as it is.
template <class T>
std::unique_ptr<T> TakeFrom(std::vector<std::unique_ptr<T>>* owned, T* item)
{
    if (owned) {
        // From the back: owners are emptied from the back, which stays linear.
        auto it = std::find_if(owned->rbegin(), owned->rend(),
                               [item](const std::unique_ptr<T>& p) { return p.get() == item; });
        if (it != owned->rend()) {
            std::unique_ptr<T> taken = std::move(*it);
            owned->erase(std::next(it).base());
            return taken;
        }
    }
    return std::unique_ptr<T>(item);
}

template <class T>
void FreeFrom(std::vector<std::unique_ptr<T>>* owned, T* item)
{
    if (owned) {
        // From the back: owners are emptied from the back, which stays linear.
        auto it = std::find_if(owned->rbegin(), owned->rend(),
                               [item](const std::unique_ptr<T>& p) { return p.get() == item; });
        if (it != owned->rend()) {
            owned->erase(std::next(it).base());
            return;
        }
    }
    delete item;
}
