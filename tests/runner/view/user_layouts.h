#pragma once

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "common/json.h"
#include "startup/startup_sequence.h"

namespace kelvora::test {

// The shipped screen layouts with one more page in the first layout, written where the program
// keeps the user's layouts; called before the program starts.
inline void writeMainLayoutsWithPage(const Json& page)
{
    QFile shipped(QStringLiteral(":/assets/main_layout.json"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    Json layouts = Json::parse(shipped.readAll().toStdString());
    layouts[0]["pages"].push_back(page);
    const QString folder = applicationSupportFolder();
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/main_layout.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(layouts.dump(2)));
}

} // namespace kelvora::test
