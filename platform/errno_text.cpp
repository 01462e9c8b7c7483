/*
 * Turns a POSIX errno value into a short Russian phrase for the program's messages, returning it
 * as a QString.
 */
#include "platform/errno_text.h"

#include <cerrno>

QString ErrnoText(int error) {
    switch (error) {
    case ENOENT: return "нет такого файла или папки";
    case ENOTDIR: return "часть пути — не папка";
    case EISDIR: return "это папка, а не файл";
    // EACCES and EPERM share one phrase, as do EMFILE and ENFILE below; each case returns
    // directly, so no break is needed.
    case EACCES:
    case EPERM: return "нет прав доступа";
    case EROFS: return "файловая система доступна только для чтения";
    case ENOSPC: return "нет места на диске";
    case EDQUOT: return "исчерпана дисковая квота";
    case EFBIG: return "файл слишком велик";
    case EIO: return "ошибка ввода-вывода";
    case ENAMETOOLONG: return "слишком длинное имя";
    case ELOOP: return "слишком много символических ссылок";
    case ENXIO: return "устройство или адрес недоступны";
    case ENODEV: return "нет такого устройства";
    case EBADF: return "неверный дескриптор файла";
    case EPIPE: return "читающая сторона канала закрыта";
    case ECONNREFUSED: return "сокет никто не слушает";
    case ETXTBSY: return "файл занят";
    case EBUSY: return "устройство или файл заняты";
    case EMFILE:
    case ENFILE: return "открыто слишком много файлов";
    case ENOMEM: return "не хватает памяти";
    case EINVAL: return "недопустимая операция для этого файла";
    case EXDEV: return "файл и его копия на разных файловых системах";
    // Any code not listed is reported by its number in a generic phrase, e.g. 42 gives the generic
    // text ending in 42.
    default: return QString("системная ошибка %1").arg(error);
    }
}
