// Entry of the widget test suites: a QApplication on the offscreen platform around GoogleTest.
#include <QApplication>
#include <QFont>

#include <gtest/gtest.h>

namespace {

// Puts the application font back after each test, so a test that sets one for its reviewed image
// leaves the next test of the same process drawing in the font its own image was reviewed in.
class ApplicationFontRestorer : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { m_font = QApplication::font(); }
    void OnTestEnd(const ::testing::TestInfo&) override { QApplication::setFont(m_font); }

private:
    QFont m_font;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ApplicationFontRestorer);
    return RUN_ALL_TESTS();
}
