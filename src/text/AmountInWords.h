#pragma once

#include "data/Money.h"

#include <QString>

// Upper-case words of a lira amount with kuruş, as printed on invoices:
// 1234.56 gives "BİNİKİYÜZOTUZDÖRT TL ELLİALTI Krş", 50 gives "ELLİ".
// The amount is rounded to whole kuruş first; an amount under one lira gives the
// kuruş alone ("YETMİŞBEŞ Krş"), a negative one is prefixed with "EKSİ".
QString RakamiYTLKurusYaziyaCevir(Money amount);
