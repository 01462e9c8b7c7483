/*
 * Decides, before a file is read, whether it may be loaded at all. It compares the file's size
 * with the longest text the control holds, then compares the memory MemoryForText estimates with
 * the memory the machine can still give. That figure comes from the kernel's MemAvailable bounded
 * by the address space limit, but RefuseToLoad takes it as an argument, so callers may pass a
 * figure of their own.
 */
#include "document/load_budget.h"

#include "codepage/display_name.h"

#include <QFile>

#include <sys/resource.h>

namespace {

// Rounds up to whole mebibytes: adding 2^20−1 before the shift by 20 makes 1 byte show as 1 and
// 1048577 bytes as 2, while 0 stays 0.
QString Megabytes(qint64 bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); }

} // namespace

std::optional<QString> RefuseToLoad(const QString& file, qint64 fileBytes, qint64 availableBytes) {
    // The length limit is tested first, so a file too long for the control is refused for that
    // reason even when memory would suffice.
    if (fileBytes > kLongestText)
        return QString("Файл %1 слишком велик: %2 МБ. Редактор открывает тексты до 2047 МБ.")
            .arg(DisplayName(file), Megabytes(fileBytes));
    const qint64 needed = MemoryForText(fileBytes);
    // A negative figure means unknown and skips this test; e.g. a 100 MB file needs 1100 MB and is
    // refused when 1000 MB are free.
    if (availableBytes >= 0 && needed > availableBytes)
        return QString("Файл %1 слишком велик для свободной памяти: для него нужно около %2 МБ, "
                       "свободно %3 МБ.")
            .arg(DisplayName(file), Megabytes(needed), Megabytes(availableBytes));
    return std::nullopt;
}

qint64 AvailableMemory() {
    qint64 available = -1;
    QFile meminfo("/proc/meminfo");
    if (meminfo.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : meminfo.readAll().split('\n')) {
            if (!line.startsWith("MemAvailable:")) continue;
            // The kernel reports the figure in kB after a run of spaces; simplified() collapses
            // that run so the number is the second part.
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() >= 2) available = parts[1].toLongLong() * 1024;
        }
    }
    rlimit limit{};
    // An address space limit caps the figure; with no MemAvailable line the limit alone is used,
    // and with neither the result stays -1.
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const auto bound = static_cast<qint64>(limit.rlim_cur);
        available = available < 0 ? bound : qMin(available, bound);
    }
    return available;
}
