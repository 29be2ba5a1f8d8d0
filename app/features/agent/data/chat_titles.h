#pragma once

// The titles of chats: a title as lists show it, the heuristic title made from a first
// message, and the title of a branch.

#include <QString>

namespace tessarin::agent::data {

inline constexpr char16_t newChatTitle[] = u"New chat";

// White space runs become one space; longer than 80 characters, 79 and "…".
QString normalizeSessionTitle(QString const& title);
// The first message without its slash command and mention markers, at most 40 characters
// (cut at a word when one ends late enough) and "…"; "New chat" when nothing is left.
QString titleFor(QString const& firstMessage);
bool isBranchTitle(QString const& title);
// "Branch: " and the source's title; a branch of a branch keeps its title.
QString branchTitleFor(QString const& sourceTitle, QString const& firstUserText);

} // namespace tessarin::agent::data
