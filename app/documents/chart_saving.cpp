#include "documents/chart_saving.h"

#include "common/atomic_file.h"

namespace kelvora {

namespace {

FileWriteSteps& defaultSteps()
{
    static FileWriteSteps steps;
    return steps;
}

} // namespace

LocalChartSaving::LocalChartSaving()
    : m_steps(&defaultSteps())
{
}

LocalChartSaving::LocalChartSaving(FileWriteSteps& steps)
    : m_steps(&steps)
{
}

void LocalChartSaving::writeChartText(const QString& path, const QByteArray& bytes)
{
    writeFileAtomically(path, bytes, *m_steps);
}

} // namespace kelvora
