/*
 * Tests the registry-style associations that FileTypesList drives. The list loads either the
 * stored Types list or ten default extensions, ticks those already opened by kExe under our type
 * name, and on Save takes or gives back each changed item through FileAssociations. A take points
 * the extension at an <EXT>file type whose open command runs kExe, and backs up the previous
 * command and type name under types::key and names::key. A give-back restores the old type name
 * and prunes only the keys that were ours. The remaining tests cover adding and removing items,
 * the context-menu keys, and a save that stops at the first key it cannot create.
 */
#include "classes_store.h"
#include "support/private_home.h"

#include "settings/file_associations.h"
#include "settings/file_types_list.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// A program path with a space. kOurs is the open command expected for it: the path as it stands,
// followed by %1.
const QString kExe = "/opt/Quorvane Test/quorvane";
const QString kOurs = kExe + " %1";

class AssociationsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    // The list as the tab loads it, with `ext` ticked (or unticked) and saved.
    void SaveTick(const QString& ext, bool tick) {
        FileTypesList list(associations);
        list.InitExt();
        const int index = Index(list, ext);
        ASSERT_GE(index, 0) << ext.toStdString();
        list.SetChecked(index, tick);
        // SetChecked must make the list report a change and Save must clear it. Both are checked,
        // so a tick that did not register fails here.
        ASSERT_TRUE(list.IsChecked());
        list.Save();
        EXPECT_FALSE(list.IsChecked()) << "saved: nothing is changed any more";
    }
    // Returns -1 when the extension is not listed, and SaveTick asserts on that.
    static int Index(const FileTypesList& list, const QString& ext) {
        for (int i = 0; i < list.Count(); ++i)
            if (list.Items()[size_t(i)].ext == ext) return i;
        return -1;
    }
    static QStringList Exts(const FileTypesList& list) {
        QStringList exts;
        for (const auto& item : list.Items()) exts << item.ext;
        return exts;
    }

    PrivateHome home;
    FileAssociations associations{kExe};
};

TEST_F(AssociationsTest, WithoutAStoredListTheTenDefaultsComeUntickedUnlessAlreadyOurs) {
    // NFO points to our type name with our command, while LOG points to another type name with the
    // same command.
    PutClasses("\\.NFO", "NFOfile");
    PutClasses("\\NFOfile\\shell\\open\\command", kOurs);
    PutClasses("\\.LOG", "logfile"); // ours by command, but not by our type name
    PutClasses("\\logfile\\shell\\open\\command", kOurs);
    FileTypesList list(associations);
    list.InitExt();
    EXPECT_EQ(Exts(list),
              QStringList({"TXT", "LOG", "CFG", "DIZ", "NFO", "LST", "INI", "EXC", "DIC", "SCP"}));
    // Ticking on load follows IsAssociated, which, unlike IsMyAssociation, also needs our type
    // name, so only NFO is ticked. storedChecked starts equal to checked, so no item counts as
    // changed.
    for (const auto& item : list.Items()) {
        EXPECT_EQ(item.checked, item.ext == "NFO") << item.ext.toStdString();
        EXPECT_EQ(item.storedChecked, item.checked);
    }
    EXPECT_FALSE(list.IsChecked());
    EXPECT_TRUE(associations.IsMyAssociation("LOG")) << "any type name will do";
    EXPECT_FALSE(associations.IsAssociated("LOG"));
    EXPECT_EQ(associations.CommStr("LOG"), kOurs);
    EXPECT_EQ(associations.CommStr("CFG"), "") << "no keys: an empty command line";

    // A Types key without values is no list either.
    {
        // Opening with create leaves an empty Types key, and InitExt must still fall back on the
        // ten defaults.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(types::key, true));
    }
    list.InitExt();
    EXPECT_EQ(list.Count(), 10);
}

TEST_F(AssociationsTest, TakingAndGivingBackAnExtensionOfAnotherTypeName) {
    PutClasses("\\.txt", "Notepad.Doc"); // spelled by another program in lower case
    PutClasses("\\Notepad.Doc\\shell\\open\\command", "notepad %1");
    SaveTick("TXT", true);
    // The key written above as .txt is read here as .TXT, so key names are matched in any letter
    // case.
    EXPECT_EQ(ClassesDefault("\\.TXT"), "TXTfile");
    EXPECT_EQ(ClassesDefault("\\TXTfile\\shell\\open\\command"), kOurs);
    EXPECT_EQ(UserString(types::key, "TXT"), "notepad %1");
    EXPECT_EQ(UserString(names::key, "TXT"), "Notepad.Doc");
    // Every item of the list is stored, and extensions that were never taken get empty backups.
    EXPECT_EQ(UserValueNames(types::key).size(), 10) << "the whole list is persisted";
    EXPECT_EQ(UserString(types::key, "LOG"), "");

    SaveTick("TXT", false);
    // Giving TXT back points .txt at the old type name again and leaves that type's command
    // untouched.
    EXPECT_EQ(ClassesDefault("\\.txt"), "Notepad.Doc");
    EXPECT_FALSE(ClassesKeyExists("\\TXTfile")) << "our own type is pruned whole";
    EXPECT_EQ(ClassesDefault("\\Notepad.Doc\\shell\\open\\command"), "notepad %1");
    EXPECT_EQ(UserString(types::key, "TXT"), "notepad %1") << "the backups stay";
    EXPECT_EQ(UserString(names::key, "TXT"), "Notepad.Doc");
}

TEST_F(AssociationsTest, APreviousTypeNamedLikeOursIsTheSameKey) {
    PutClasses("\\.TXT", "txtfile");
    PutClasses("\\txtfile\\shell\\open\\command", "oldedit %1");
    // Because key names ignore case, the old txtfile is the same key as our TXTfile, so taking TXT
    // overwrites its command in place.
    SaveTick("TXT", true);
    EXPECT_EQ(ClassesDefault("\\txtfile\\shell\\open\\command"), kOurs);
    EXPECT_EQ(UserString(types::key, "TXT"), "oldedit %1");
    EXPECT_EQ(UserString(names::key, "TXT"), "txtfile");

    SaveTick("TXT", false);
    EXPECT_EQ(ClassesDefault("\\.TXT"), "txtfile");
    // On give-back, the backed-up command is written into that same key instead of the key being
    // deleted.
    EXPECT_EQ(ClassesDefault("\\TXTfile\\shell\\open\\command"), "oldedit %1");
    EXPECT_TRUE(ClassesKeyExists("\\txtfile\\shell\\open")) << "nothing is deleted";
}

TEST_F(AssociationsTest, AnOwnerThatIsAlreadyAProgramOfOurName) {
    struct Case {
        const char* what;
        QString oldType;
        QString backupCommand, backupName; // before the take; empty: none
        QString wantCommand, wantName;     // recorded after it
        bool extKeyAfterGiveBack;
    };
    // The old command runs a program of our file name from another path, and it is never backed
    // up. Its type name is backed up unless it is our own TXTfile, and backups made before the
    // take stay. On give-back, .TXT is removed when no type name is recorded; otherwise it points
    // at the recorded name.
    const Case cases[] = {
        {"our own type, no backup", "TXTfile", {}, {}, "", "", false},
        {"another type name stays recorded", "Other", {}, {}, "", "Other", true},
        {"earlier backups stay", "TXTfile", "notepad %1", "Notepad.Doc", "notepad %1",
         "Notepad.Doc", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Each case starts from a clean TXT: both backups, the extension key and every type
            // key used here are deleted.
            TRegistry reg;
            reg.DeleteKey(types::key);
            reg.DeleteKey(names::key);
            // SetRootKey moves the same TRegistry from the user keys to the classes root for the
            // deletes that follow.
            reg.SetRootKey(TRootKey::ClassesRoot);
            for (const char* key : {"\\.TXT", "\\TXTfile", "\\Other"}) reg.DeleteKey(key);
        }
        PutClasses("\\.TXT", c.oldType);
        PutClasses("\\" + c.oldType + "\\shell\\open\\command", "/usr/old/quorvane %1");
        if (!c.backupCommand.isEmpty()) {
            PutUserString(types::key, "TXT", c.backupCommand);
            PutUserString(names::key, "TXT", c.backupName);
        }
        SaveTick("TXT", true);
        EXPECT_EQ(UserString(types::key, "TXT"), c.wantCommand);
        EXPECT_EQ(UserString(names::key, "TXT"), c.wantName);
        SaveTick("TXT", false);
        EXPECT_EQ(ClassesKeyExists("\\.TXT"), c.extKeyAfterGiveBack);
        if (c.extKeyAfterGiveBack) {
            EXPECT_EQ(ClassesDefault("\\.TXT"), c.wantName);
        }
        EXPECT_FALSE(ClassesKeyExists("\\TXTfile\\shell\\open"));
    }
}

TEST_F(AssociationsTest, WhatOthersAddedUnderTheKeysSurvivesAGiveBack) {
    // A new-file template under \.LOG, and a print verb under our own type.
    MakeClassesKey("\\.LOG\\ShellNew");
    SaveTick("LOG", true);
    MakeClassesKey("\\LOGfile\\shell\\print\\command");
    SaveTick("LOG", false);
    EXPECT_TRUE(ClassesKeyExists("\\.LOG\\ShellNew"));
    EXPECT_EQ(ClassesDefault("\\.LOG"), "LOGfile") << "the key stays, its default value too";
    EXPECT_FALSE(ClassesKeyExists("\\LOGfile\\shell\\open"));
    EXPECT_TRUE(ClassesKeyExists("\\LOGfile\\shell\\print\\command"));
    // Only our default value and open verb leave LOGfile; the print verb added by others keeps the
    // key.
    EXPECT_EQ(ClassesDefault("\\LOGfile"), std::nullopt);
}

TEST_F(AssociationsTest, AddingExtensions) {
    FileTypesList list(associations);
    list.InitExt();
    struct Case {
        QString typed;
        int added; // -1: nothing happens
        QString listed;
    };
    // An empty name, or one already listed in any case, adds nothing and returns -1. Anything else
    // is appended with the casing listed, a leading dot kept, and its index returned.
    const Case cases[] = {
        {"", -1, {}},
        {"log", -1, {}},
        {"TXT", -1, {}},
        {"qrv", 10, "QRV"},
        {".qrv", 11, ".QRV"},
        {QString::fromUtf16(u"тхт"), 12, QString::fromUtf16(u"ТХТ")},
        {"Ab1ё", 13, QString::fromUtf16(u"AB1ё")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const int count = list.Count();
        EXPECT_EQ(list.Add(c.typed), c.added);
        EXPECT_EQ(list.Count(), count + (c.added >= 0 ? 1 : 0));
        if (c.added >= 0) {
            EXPECT_EQ(list.Items()[size_t(c.added)].ext, c.listed);
        }
    }
    EXPECT_TRUE(list.ListChanged());

    // An extension that already opens with us comes in ticked and unchanged.
    PutClasses("\\.ME", "MEfile");
    PutClasses("\\MEfile\\shell\\open\\command", kOurs);
    // Added after the keys below exist, ME is found to be ours, so it comes in ticked with its
    // stored state equal to that tick.
    const int me = list.Add("me");
    EXPECT_TRUE(list.Items()[size_t(me)].checked);
    EXPECT_FALSE(list.Items()[size_t(me)].Changed());
}

TEST_F(AssociationsTest, OnlyAnUntickedItemThatWasNotOursCanBeRemoved) {
    PutClasses("\\.LOG", "LOGfile");
    PutClasses("\\LOGfile\\shell\\open\\command", kOurs);
    FileTypesList list(associations);
    list.InitExt();
    EXPECT_FALSE(list.IsCanDelete(-1)) << "nothing selected";
    // Index 0 is TXT, unticked and not ours; index 1 is LOG, which is ours when loaded.
    EXPECT_TRUE(list.IsCanDelete(0));
    list.SetChecked(0, true);
    EXPECT_FALSE(list.IsCanDelete(0)) << "ticked";
    EXPECT_FALSE(list.IsCanDelete(1)) << "ours when loaded";
    list.SetChecked(1, false);
    EXPECT_FALSE(list.IsCanDelete(1)) << "unticked, but ours until saved";
}

TEST_F(AssociationsTest, RemovingExtensionsAndSaving) {
    PutClasses("\\.DIZ", "Viewer.Diz");
    PutClasses("\\Viewer.Diz\\shell\\open\\command", "viewer %1");
    // DIZ is taken from another type name and CFG from none. Both are saved before the list below
    // loads.
    SaveTick("DIZ", true);
    SaveTick("CFG", true);
    ASSERT_TRUE(associations.IsMyAssociation("DIZ"));

    // DIZ leaves the list while still ours (as another copy of the program left it).
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(types::key, false));
        // OLD is added to the stored list as an extension outside the ten defaults.
        reg.WriteString("OLD", "");
    }
    FileTypesList list(associations);
    list.InitExt();
    // Removing LST, OLD and DIZ marks the list changed. Save stores the remaining eight under both
    // keys in list order, and gives DIZ back because it was still ours.
    list.Remove(Index(list, "LST"));
    list.Remove(Index(list, "OLD"));
    list.Remove(Index(list, "DIZ")); // a list without its tick rules still drops it
    ASSERT_TRUE(list.IsChecked());
    list.Save();
    const QStringList stored = UserValueNames(types::key);
    EXPECT_EQ(stored, QStringList({"TXT", "LOG", "CFG", "NFO", "INI", "EXC", "DIC", "SCP"}));
    EXPECT_EQ(UserValueNames(names::key), stored);
    EXPECT_EQ(ClassesDefault("\\.DIZ"), "Viewer.Diz") << "given back before it was forgotten";
    EXPECT_FALSE(ClassesKeyExists("\\DIZfile"));
    EXPECT_TRUE(associations.IsAssociated("CFG")) << "an item that stays keeps its state";
}

TEST_F(AssociationsTest, TheContextMenuEntries) {
    // The all-files verb gets a caption and kExe with %1; the folder verb gets kExe alone and no
    // caption. The presence checks compare the stored command with this program file.
    associations.SetContextMenus(true, true);
    EXPECT_EQ(ClassesDefault("\\*\\shell\\Quorvane"), "Загрузить в Quorvane");
    EXPECT_EQ(ClassesDefault("\\*\\shell\\Quorvane\\command"), kOurs);
    EXPECT_EQ(ClassesDefault("\\directory\\shell\\Quorvane\\command"), kExe);
    EXPECT_EQ(ClassesDefault("\\directory\\shell\\Quorvane"), std::nullopt)
        << "the folder entry shows its key's name";
    EXPECT_TRUE(associations.AllFilesEntryPresent());
    EXPECT_TRUE(associations.FolderEntryPresent());
    EXPECT_FALSE(FileAssociations("/elsewhere/quorvane").AllFilesEntryPresent())
        << "an entry of another program file does not count";

    // Each switch removes only its own Quorvane key and leaves the shell keys above it.
    associations.SetContextMenus(false, true);
    EXPECT_FALSE(ClassesKeyExists("\\*\\shell\\Quorvane"));
    EXPECT_TRUE(associations.FolderEntryPresent());
    associations.SetContextMenus(false, false);
    EXPECT_FALSE(ClassesKeyExists("\\directory\\shell\\Quorvane"));
    EXPECT_TRUE(ClassesKeyExists("\\directory\\shell")) << "only our own keys go";
}

TEST_F(AssociationsTest, AClassesRootThatCannotBeWrittenStopsTheSaveWhereItFails) {
    FileTypesList list(associations);
    list.InitExt();
    list.SetChecked(0, true);
    list.SetChecked(1, true);
    // A file where the settings folder should be: no key can be created.
    QDir(home.path()).mkpath("config");
    QFile blocker(home.filePath("config/quorvane"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // Save throws ERegistryException at the first key it cannot create, which belongs to TXT. That
    // item keeps its unsaved state, and LOG after it is never tried.
    try {
        list.Save();
        ADD_FAILURE() << "the save went through";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), "Не удалось создать ключ \\.TXT");
    }
    EXPECT_FALSE(list.Items()[0].storedChecked);
    EXPECT_TRUE(list.Items()[0].Changed()) << "still to be saved";
    EXPECT_TRUE(list.Items()[1].Changed()) << "the items after it are not reached";
}

} // namespace
