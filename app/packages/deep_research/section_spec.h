#pragma once

// One report unit of a research plan: a subsection (level 3) under its main section, or a
// main section (level 2) of a plan that has no subsections.

#include <QString>

namespace tessarin::deep_research {

struct SectionSpec {
    QString id;
    QString title;
    QString block;
    QString parentId;
    QString parentTitle;
    int level = 3;

    QString heading() const { return QString(level, u'#') + u' ' + id + QChar(0xFF5C) + title; }
};

} // namespace tessarin::deep_research
