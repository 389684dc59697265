#pragma once

#include <QString>

class Dataset;

// "Seç ve Değiştir": the current trainee row joins the group that is current in the
// picker's group list; the record rules run on the post.
class TraineeGroupMove
{
public:
    static bool move(Dataset &trainees, const Dataset &groups, QString *error = nullptr);
};
