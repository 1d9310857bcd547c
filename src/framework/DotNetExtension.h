/*
 * Wraps standard algorithms and container lookups in templates that take the whole container. The
 * pointers they return lead into the caller's container and are not copies, so one stays usable
 * only until its element is erased or a vector moves its storage. The vector lookups that return
 * pointers come in const and non-const forms. No state is kept between calls.
 */
#pragma once
// Small helpers over vectors, strings and maps. Lookups give a pointer that is
// none when there is nothing there, instead of failing.
#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace Kelvo::DotNetExtension {

template <typename T>
T* At(std::vector<T>& list, long long index) {
    // The sign is tested before the cast, because -1 as size_t would turn into a huge number. With
    // three elements, 0 to 2 give a pointer, while -1 and 3 give null.
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)]
                                                                  : nullptr;
}
template <typename T>
const T* At(const std::vector<T>& list, long long index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)]
                                                                  : nullptr;
}
template <typename T>
T* Last(std::vector<T>& list) {
    return list.empty() ? nullptr : &list.back();
}
template <typename T>
const T* Last(const std::vector<T>& list) {
    return list.empty() ? nullptr : &list.back();
}
template <typename T>
T* Top(std::vector<T>& list) {
    return list.empty() ? nullptr : &list.front();
}
template <typename T>
const T* Top(const std::vector<T>& list) {
    return list.empty() ? nullptr : &list.front();
}
template <typename T, typename Pred>
T* Find(std::vector<T>& list, Pred pred) {
    // The search stops at the first match, so among several matches the one nearest the front is
    // returned.
    auto it = std::find_if(list.begin(), list.end(), pred);
    return it == list.end() ? nullptr : &*it;
}
template <typename T, typename Pred>
const T* Find(const std::vector<T>& list, Pred pred) {
    auto it = std::find_if(list.begin(), list.end(), pred);
    return it == list.end() ? nullptr : &*it;
}
// Copies the matches in their original order; changing the result does not change the source list.
template <typename T, typename Pred>
std::vector<T> FindAll(const std::vector<T>& list, Pred pred) {
    std::vector<T> out;
    std::copy_if(list.begin(), list.end(), std::back_inserter(out), pred);
    return out;
}
// -1 when nothing matches.
template <typename T, typename Pred>
int FindIndex(const std::vector<T>& list, Pred pred) {
    auto it = std::find_if(list.begin(), list.end(), pred);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}
template <typename T, typename U>
bool Contains(const std::vector<T>& list, const U& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}
template <typename T>
bool IsNullOrEmpty(const std::vector<T>* list) {
    // The null test must come first: it keeps the second half from dereferencing a null pointer.
    return !list || list->empty();
}
inline bool IsNullOrEmpty(const std::string* text) {
    return !text || text->empty();
}
template <typename T>
void Reverse(std::vector<T>& list) {
    std::reverse(list.begin(), list.end());
}
template <typename T>
void Sort(std::vector<T>& list) {
    // std::sort may reorder elements that compare equal, so callers must not count on their
    // previous order.
    std::sort(list.begin(), list.end());
}
template <typename T, typename Less>
void Sort(std::vector<T>& list, Less less) {
    // The predicate must be a strict ordering, false for equal elements; one written with <= makes
    // the sort's behaviour undefined.
    std::sort(list.begin(), list.end(), less);
}
// False when the list is empty.
template <typename T>
bool RemoveLast(std::vector<T>& list) {
    // pop_back on an empty vector is undefined, hence the early return.
    if (list.empty()) return false;
    list.pop_back();
    return true;
}
template <typename Range>
auto ToList(const Range& range) {
    // decay_t strips the reference and const from what the iterator yields, so a range of const
    // int& becomes a vector of int.
    return std::vector<std::decay_t<decltype(*std::begin(range))>>(std::begin(range), std::end(range));
}
// Swaps each position in turn with a position drawn uniformly from the whole list.
template <typename T, typename Rng>
void Shuffle(std::vector<T>& list, Rng& rng) {
    // On an empty list, size() - 1 below would wrap round to the largest size_t.
    if (list.size() < 2) return;
    std::uniform_int_distribution<size_t> draw(0, list.size() - 1);
    for (size_t i = 0; i < list.size(); ++i) std::swap(list[i], list[draw(rng)]);
}
// The value stored under the key, or none.
template <typename K, typename V, typename Key>
V* Find(std::map<K, V>& map, const Key& key) {
    // find leaves the map as it is on a miss, where operator[] would insert an empty value.
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}
template <typename K, typename V, typename Key>
V* Find(std::unordered_map<K, V>& map, const Key& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}
template <typename K, typename V, typename Key>
V GetOrDefault(const std::map<K, V>& map, const Key& key, V fallback = V{}) {
    // The result is a copy, so changing it does not touch the map.
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}
template <typename K, typename V, typename Key>
V GetOrDefault(const std::unordered_map<K, V>& map, const Key& key, V fallback = V{}) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

}  // namespace Kelvo::DotNetExtension
