#include "results/stats_basis.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// The dates whose window outcome differs between two window starts: (low, high].
struct Span {
    double low;
    double high;
    bool operator==(const Span&) const = default;
};

// More distinct moved starts than this (levels with windows of many different lengths) and the
// sums are simply worked out again.
constexpr std::size_t kMaxSpans = 8;

// Adds the span between two starts of one window; false when their outcomes cannot be compared.
bool AddSpan(double before, double after, std::array<Span, kMaxSpans>& spans, std::size_t& count)
{
    if (before == after)
        return true;
    if (!std::isfinite(before) || !std::isfinite(after))
        return false;
    const Span span{std::min(before, after), std::max(before, after)};
    if (std::find(spans.begin(), spans.begin() + static_cast<std::ptrdiff_t>(count), span)
        != spans.begin() + static_cast<std::ptrdiff_t>(count))
        return true;
    if (count == kMaxSpans)
        return false;
    spans[count++] = span;
    return true;
}

} // namespace

bool SumsStillHold(const StatsBasis& made, const StatsBasis& now, const LoadedScores& scores)
{
    if (!made.valid || !now.valid || made.decodedLoad != now.decodedLoad || made.today != now.today)
        return false;
    std::array<Span, kMaxSpans> spans{};
    std::size_t count = 0;
    for (std::size_t level = 1; level < kMaxLevels; ++level) {
        const LevelRule& a = made.rules[level];
        const LevelRule& b = now.rules[level];
        if (a.target != b.target || a.rowPoints != b.rowPoints)
            return false;
        if (!AddSpan(a.passFrom, b.passFrom, spans, count) || !AddSpan(a.overuseFrom, b.overuseFrom, spans, count))
            return false;
    }
    if (count == 0)
        return true;
    // Every loaded record is looked at, whatever its level: a date inside any moved span means
    // working the sums out again.
    const std::size_t records = std::min(static_cast<std::size_t>(std::max(scores.recordCount, 0)), scores.recDate.size());
    const double* dates = scores.recDate.data();
    for (std::size_t s = 0; s < count; ++s) {
        const double low = spans[s].low;
        const double high = spans[s].high;
        bool inside = false;
        for (std::size_t i = 0; i < records; ++i)
            inside |= dates[i] > low && dates[i] <= high;
        if (inside)
            return false;
    }
    return true;
}
