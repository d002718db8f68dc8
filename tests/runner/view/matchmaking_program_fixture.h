#pragma once

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "calculators/view/matchmaking_pair_dialog.h"
#include "documents/open_documents.h"
#include "documents/view/all_tools_panel.h"
#include "documents/view/main_screen.h"
#include "support/test_support.h"

namespace kelvora::test {

// The male Delhi and the female New York fixture charts copied into the program's charts folder.
inline void copyMatchmakingCharts(MainScreen& screen)
{
    const QString folder = screen.documents().chartsFolder();
    QDir().mkpath(folder);
    for (const char* fixture : {"dump/delhi.kvra", "dump/new_york.kvra"}) {
        const QString name = QString::fromLatin1(fixture).section(QLatin1Char('/'), 1);
        EXPECT_TRUE(QFile::copy(dataPath(QLatin1String(fixture)), folder + QLatin1Char('/') + name));
    }
}

// The home screen's matchmaking card, or none.
inline ToolCard* matchmakingCard(MainScreen& screen)
{
    for (ToolCard* candidate : screen.findChildren<ToolCard*>()) {
        if (candidate->key() == QLatin1String(kOpenMatchmakingKey)) {
            return candidate;
        }
    }
    return nullptr;
}

} // namespace kelvora::test
