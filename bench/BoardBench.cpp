// SPDX-License-Identifier: MIT
// Board searches on a full field: the linked-to-top marking with the drop scan, and a field-wide cluster.
#include "play/Bubble.h"
#include "play/BubbleManager.h"
#include "play/PlayLayer.h"

#include "files/FileUtils.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kRows = 90;

// A bare play layer whose field holds kRows x 11 bubbles; colours alternate unless `oneKind`.
PlayLayer* fullField(bool oneKind) {
    static std::string dir;
    if (dir.empty()) {
        char pattern[] = "/tmp/orbveil-bench-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        dir = std::string(made ? made : "/tmp") + "/";
        ov::FileUtils::instance().setWritablePath(dir);
    }
    // Held for the whole run on purpose: tearing it down would save progress.
    auto* layer = new PlayLayer();
    layer->bar = ArtSprite::createWithSpriteFrameName("bar.png");
    layer->bar->retain();
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < MAX_COLS; ++c) {
            Bubble* b = Bubble::create(oneKind ? B_3 : static_cast<BUBBLE_TYPE>((r + c) % 7 + 1));
            b->setRowCol(RowCol(r, c));
            layer->bar->addChild(b);
            layer->board[r][c] = b;
        }
    layer->lowestRow = kRows - 1;
    layer->highestRow = 0;
    return layer;
}

void BM_SignLinkedAndFallUnlinked(benchmark::State& state) {
    PlayLayer* layer = fullField(false);
    for (auto _ : state) {
        BubbleManager::signLinkedBubble(*layer);
        BubbleManager::fallUnlinkedBubbleList(*layer);
        benchmark::DoNotOptimize(layer->unlinkedMarks[kRows - 1][MAX_COLS - 1]);
    }
    if (layer->fallingCount != 0) state.SkipWithError("a linked bubble fell");
}
BENCHMARK(BM_SignLinkedAndFallUnlinked);

void BM_FieldWideCluster(benchmark::State& state) {
    PlayLayer* layer = fullField(true);
    size_t cells = 0;
    for (auto _ : state) {
        const std::vector<RowCol> cluster = BubbleManager::getLinkedSameTypeBubble(*layer, RowCol(kRows - 1, 5), B_3);
        cells = cluster.size();
        benchmark::DoNotOptimize(cluster.data());
    }
    if (cells != static_cast<size_t>(kRows) * MAX_COLS) state.SkipWithError("cluster is not the whole field");
}
BENCHMARK(BM_FieldWideCluster);

}  // namespace

BENCHMARK_MAIN();
