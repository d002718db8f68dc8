#pragma once

#include <memory>

#include <QFile>

#include <gtest/gtest.h>

#include "analysis/chart_analysis.h"
#include "calculators/matchmaking_pair.h"
#include "charts/chart_record.h"
#include "common/json.h"
#include "support/test_support.h"

namespace kelvora::test {

// A chart of an id, a name and a sex field, born 15/07/1985 16:00:15.
inline std::shared_ptr<ChartRecord> chartOf(const QString& id, const QString& name, const QString& sex)
{
    auto chart = std::make_shared<ChartRecord>();
    chart->id = id;
    chart->name = name;
    chart->sex = sex;
    chart->date = QStringLiteral("15/07/1985");
    chart->time = QStringLiteral("16:00:15");
    return chart;
}

// A stored fixture chart ("dump/delhi.kvra").
inline std::shared_ptr<ChartRecord> fixtureRecord(const QString& file)
{
    QFile in(dataPath(file));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
    return std::make_shared<ChartRecord>(chartRecordFromJson(parseJson(in.readAll())));
}

// A record computed as the home screen would, the present fixed at 2025-01-01 06:30 UTC.
inline std::shared_ptr<const ChartAnalysis> fixtureAnalysisOf(const std::shared_ptr<ChartRecord>& record)
{
    AnalysisEnvironment environment {fallbackDefaultPlace(), [] { return momentOfUtc(2025, 1, 1, 6, 30, 0); }};
    ChartAnalysisCaches caches;
    return computeChartAnalysis(record, newSettings(), environment, caches);
}

inline std::shared_ptr<const ChartAnalysis> fixtureAnalysis(const QString& file)
{
    return fixtureAnalysisOf(fixtureRecord(file));
}

// Delhi as the boy and New York, renamed Sita and made female, as the girl.
inline MatchmakingCharts delhiNewYorkPair()
{
    auto boy = fixtureRecord(QStringLiteral("dump/delhi.kvra"));
    boy->sex = QStringLiteral("Male");
    auto girl = fixtureRecord(QStringLiteral("dump/new_york.kvra"));
    girl->name = QStringLiteral("Sita");
    girl->sex = QStringLiteral("Female");
    return {boy, girl, fixtureAnalysisOf(boy), fixtureAnalysisOf(girl)};
}

} // namespace kelvora::test
