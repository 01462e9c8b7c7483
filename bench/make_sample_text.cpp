// make_sample_text SIZE_MB CODE OUTPUT: writes a sample Russian text in the given code page.
#include "bench/sample_text.h"
#include "codepage/tconv.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "make_sample_text SIZE_MB CODE OUTPUT\n");
        return 2;
    }
    QByteArray text = SampleDisplayText(qsizetype(std::atoi(argv[1])) << 20);
    if (ByteConverter toFile = WritingConverter(std::atoi(argv[2]), false))
        toFile(reinterpret_cast<unsigned char*>(text.data()), text.size());
    QFile out(QString::fromLocal8Bit(argv[3]));
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size() ? 0 : 1;
}
