#pragma once

#include "generator/Person.h"
#include "generator/TurkishWords.h"

#include <QSet>

class Rng;

// Makes people with Turkish names, valid and unique identity numbers, phone numbers
// and addresses in the city of the course branch.
class PersonFactory
{
public:
    explicit PersonFactory(Rng &rng) : m_rng(rng) {}

    // A person aged minAge..maxAge on `on`, living in `city`.
    Person make(const QDate &on, const TurkishWords::City &city, int minAge, int maxAge);
    // A full name only ("Ayşe Nur Kaya"), for teachers and contacts.
    QString fullName(bool female);

    QString newTcKimlikNo();
    QString mobile();
    QString landline(const TurkishWords::City &city);
    QString address(const TurkishWords::City &city);
    QString firstName(bool female);

private:
    Rng &m_rng;
    QSet<QString> m_usedTc;
};
