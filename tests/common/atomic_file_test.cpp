#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "common/errors.h"
#include "support/test_support.h"

using namespace kelvora;

namespace {

// Fails the chosen step; tests run as root, so a read-only folder would not stop the write.
class FailingSteps : public FileWriteSteps {
public:
    enum class Fail { write, replace } fail;
    explicit FailingSteps(Fail f)
        : fail(f)
    {
    }
    QString writeAndFlush(const QString& path, const QByteArray& bytes) override
    {
        if (fail == Fail::write) {
            // A partial write reached the disk before the failure.
            FileWriteSteps::writeAndFlush(path, bytes.left(3));
            return QStringLiteral("No space left on device");
        }
        return FileWriteSteps::writeAndFlush(path, bytes);
    }
    QString replace(const QString& from, const QString& to) override
    {
        return fail == Fail::replace ? QStringLiteral("Input/output error") : FileWriteSteps::replace(from, to);
    }
};

void writePlain(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(AtomicFile, ReplacesTheFileAndLeavesNoTemporary)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.kvra"));
    writePlain(path, "old contents");
    writeFileAtomically(path, "new contents");
    EXPECT_EQ(test::readFile(path), QByteArray("new contents"));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".tmp")));

    // A file that did not exist yet.
    const QString fresh = dir.filePath(QStringLiteral("fresh.json"));
    writeFileAtomically(fresh, "{}\n");
    EXPECT_EQ(test::readFile(fresh), QByteArray("{}\n"));
}

TEST(AtomicFile, AFailedStepLeavesTheOldFileByteForByte)
{
    for (auto fail : {FailingSteps::Fail::write, FailingSteps::Fail::replace}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("main_layout.json"));
        const QByteArray old("{\n  \"layouts\": []\n}\n");
        writePlain(path, old);
        FailingSteps steps(fail);
        try {
            writeFileAtomically(path, "replacement that must not land", steps);
            FAIL() << "expected an IoError";
        } catch (const IoError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("main_layout.json")));
        }
        EXPECT_EQ(test::readFile(path), old);
        EXPECT_FALSE(QFile::exists(path + QStringLiteral(".tmp")));
    }
}
