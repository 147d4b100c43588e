// Writes a recovery file as the editor's journal writes it, to the name given;
// the tests trace its system calls.

#include "levelfile/FileAccess.h"
#include "levelfile/FileError.h"
#include "levelfile/RecoveryFile.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: write-recovery-file PATH\n";
        return 2;
    }
    pimo::RecoveryRecord record;
    record.Time = 1797000000;
    record.FileName = "DSK\\RIRIZE-L01";
    record.Screens[1] = "0200c0Wk0Wd0We7F";
    try {
        pimo::WritePrivateFile(argv[1], pimo::RecoveryFileBytes(record));
    } catch (const pimo::FileError& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
