// A second program writing into the store, for the tests of several writers at once:
//   reg_writer_helper ID COUNT   writes values P<ID>_0 … P<ID>_<COUNT-1>, one operation each
//                                (COUNT 0: without end, until killed)
#include "settings/tregistry.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const QString id = QString::fromLocal8Bit(argv[1]);
    const long count = std::atol(argv[2]);
    try {
        for (long i = 0; count == 0 || i < count; ++i) {
            TRegistry reg;
            if (!reg.OpenKey("\\Software\\Brenmoor\\Tamsel\\Test", true)) return 1;
            reg.WriteInteger(QString("P%1_%2").arg(id).arg(i), int(i));
            reg.CloseKey();
            if (count == 0 && i == 0) std::fprintf(stdout, "started\n"), std::fflush(stdout);
        }
    } catch (const ERegistryException& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
