#pragma once

#include <QString>

namespace reten {

// The agent database's file name, as installed beside the programs.
inline const QString DatabaseFileName = QStringLiteral("RETEN.MDB");

// The database file in `folder`, its name matched without regard to case
// (reten.mdb counts); empty when there is none.
QString findDatabaseFile(const QString &folder);

// Where the installed package keeps what it needs next to the programs:
// the empty database every user's own file is made from.
QString installedTemplate(const QString &programFolder);
// The folder of each user's own database for an installed program.
QString userDatabaseFolder();

// The database the programs use. The file beside the programs when it is
// there (a build tree, a copied folder). Otherwise, when the installed
// template exists, the user's own file in `userFolder`, copied from the
// template on first use (the folder is made private to the user). Empty
// when there is neither, or the copy could not be made.
QString locateDatabaseFile(const QString &programFolder, const QString &userFolder,
                           const QString &templateFile);
// The same with the installed template and the user's folder.
QString locateDatabaseFile(const QString &programFolder);

} // namespace reten
