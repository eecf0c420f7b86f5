/*
 * Holds one shared table from each engine's host name to the name of the fixture page served in
 * its place. The table is a function-local static, built on the first call to PagesByHost and
 * handed out by const reference after that, so every caller reads the same instance.
 */
#pragma once

#include <QHash>
#include <QString>

namespace LookupFixtures {

// The page under tests/lookup/fixtures that stands for each engine's host. Free of the test
// framework, so the benchmarks serve the same pages as the tests.
inline const QHash<QString, QString>& PagesByHost() {
    static const QHash<QString, QString> pages = {
        {"translate.google.com", "translate-google.html"},
        {"www.systranbox.com", "translate-systran.html"},
        {"www.tranexp.com", "translate-intertran.html"},
        {"www.freetranslation.com", "translate-freetranslation.html"},
        {"www.ectaco.com", "dictionary-ectaco.html"},
        {"dict.leo.org", "dictionary-leo.html"},
        {"www.wordreference.com", "dictionary-wordreference.html"},
        {"www.pons.de", "dictionary-pons.html"},
        {"www.logos.it", "dictionary-logos.html"},
        {"www.acronymfinder.com", "dictionary-acronymfinder.html"},
        {"tis.consilium.eu.int", "terminology-tis.html"},
        {"domino.iec.ch", "terminology-iev.html"},
        {"partner.bmwgroup.com", "terminology-bmw.html"},
        {"www.laixicon.de", "terminology-laixicon.html"},
        {"europa.eu.int", "terminology-eurodicautom.html"},
        {"www.alltheweb.com", "search-alltheweb.html"},
        {"www.altavista.com", "search-altavista.html"},
        {"search.aol.com", "search-aol.html"},
        {"www.google.com", "search-google.html"},
        {"search.lycos.com", "search-lycos.html"},
        {"search.msn.com", "search-msn.html"},
        {"s.teoma.com", "search-teoma.html"},
        {"search.yahoo.com", "search-yahoo.html"},
        {"www.metacrawler.com", "search-metacrawler.html"},
        {"vivisimo.com", "search-vivisimo.html"},
    };
    return pages;
}

} // namespace LookupFixtures
