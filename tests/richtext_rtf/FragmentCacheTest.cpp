// The fragment cache of composers that work on several threads at once.
#include "richtext/rtf/FragmentCache.h"

#include "richtext/rtf/FontMerge.h"
#include "richtext/rtf/RtfComposer.h"
#include "richtext/rtf/RtfWriter.h"
#include "tests/support/rtf/ComposerTestSupport.h"
#include "tests/support/rtf/RtfTestSupport.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using composer_testing::Stored;

namespace {

// Texts asked for from many threads at once are normalised as each thread alone would.
TEST(FragmentCacheTest, GivesEveryThreadTheNormalisedText) {
    const rtf::ReadOptions options = CRTFComposer::ReadOptionsFor("Courier New", 11);
    CFragmentCache cache(options);
    QStringList stored;
    for (int i = 0; i < 8; ++i)
        stored << Stored(QStringLiteral("Fragment %1").arg(i)) << QStringLiteral("plain %1").arg(i);
    rtf::Document picture = rtf::ReadRtf(Stored("With a picture"));
    picture.paragraphs.front().content.emplace_back(rtf_testing::SmallPng(QByteArray(300, '\x7f')));
    stored << rtf::WriteRtf(picture);
    QStringList wanted;
    for (const QString& text : stored) {
        QString normalised;
        CFontMerge::NormaliseFragment(text, normalised, options);
        wanted << normalised;
    }
    constexpr int kThreads = 6;
    std::vector<QStringList> got(kThreads, QStringList(stored.size()));
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                // Each thread starts elsewhere in the list and asks for every text three times.
                for (int round = 0; round < 3; ++round)
                    for (qsizetype i = 0; i < stored.size(); ++i) {
                        const qsizetype at = (i + t) % stored.size();
                        const QString text = cache.Normalised(stored[at]);
                        if (round == 0)
                            got[t][at] = text;
                        else
                            EXPECT_EQ(text, got[t][at]);
                    }
            });
    }
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(got[t], wanted) << t;
}

} // namespace
