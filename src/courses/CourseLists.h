#pragma once

#include <QVariant>

class Dataset;
class TDataModule1;

// The group and definition lists the screens show, each a query on a dataset of the
// data module. They set the query and open it; a caller that wants the dataset
// closed or its parameters cleared first does so itself.

// `ZQuery_Grublar`: the groups whose course is running.
bool openGroupsInProgress(TDataModule1 &dm);
// `ZQuery_Grublar`: one group by its number.
bool openGroup(TDataModule1 &dm, const QVariant &groupNo);
// Every group (the group card and the group picker each have their own dataset).
bool openAllGroups(Dataset &groups);
// The definition lists: terms (`grpdevre`), subjects (`konu`), programmes (`grpprog`).
bool openPeriods(Dataset &periods);
bool openSubjects(Dataset &subjects);
bool openProgrammes(Dataset &programmes);
