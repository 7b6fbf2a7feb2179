#pragma once

#include <cstddef>
#include <functional>
#include <span>

// Runs `job(i)` for every `i` below `count`, spread over the machine's cores when the work,
// `bytes` in all, is large enough to pay for threads; small work runs here, in order. Each job
// may touch only what is its own. The first exception a job throws is thrown again here, after
// every started job has ended.
void forEachIndex(std::size_t count, std::size_t bytes,
                  const std::function<void(std::size_t)>& job);

// The work from which threads are used: below it, starting them costs more than they save.
inline constexpr std::size_t parallelFromBytes = std::size_t{1} << 20;

// Whether `a` and `b` hold the same bytes, compared a megabyte at a time side by side.
bool sameBytes(std::span<const unsigned char> a, std::span<const unsigned char> b);
