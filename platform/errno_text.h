#pragma once

#include <QString>

// What a system error number means, in the program's Russian words ("нет такого файла",
// "нет места на диске"); an error it has no words for is named by its number.
QString ErrnoText(int error);
