# What the program says of itself, in one place: the version block the About window reads,
# `quorvane-convert --version`, the desktop entry, the AppStream file, the manual pages and
# the package all take these values.
set(QUORVANE_PRODUCT_NAME "Quorvane")
set(QUORVANE_FILE_VERSION "1.40.45.249")    # the four numbers of the file and product version
set(QUORVANE_BUILD_DATE "2000-02-11")       # the date the About window shows
set(QUORVANE_MAKER "Brenmoor")
set(QUORVANE_COPYRIGHT "Copyright © 2000 Brenmoor")
set(QUORVANE_INTERNAL_NAME "Korvex")
set(QUORVANE_DESCRIPTION
    "Редактор русских текстов в кодировках MS-DOS, Windows, KOI-8R, Macintosh, ISO 8859-5 и RTF")
set(QUORVANE_SUMMARY_EN "Editor for Russian texts in the old Cyrillic code pages")
# The maker's web page and the author's mail ("WWW страница", "Письмо автору").
set(QUORVANE_HOMEPAGE "https://brenmoor.example.org/quorvane/")
set(QUORVANE_AUTHOR_MAIL "quorvane@brenmoor.example.org")
# The names the desktop knows the program by.
set(QUORVANE_APP_ID "org.example.brenmoor.quorvane")
set(QUORVANE_DESKTOP_NAME "quorvane")
