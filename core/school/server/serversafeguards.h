#pragma once

#include <QStringList>

// What keeps a pupil who holds her computer's password from losing, reading or forging other
// children's answers on the school's server, beyond the grants of ServerAccess:
// - an answer's commit depends on nothing outside its own rows: the class is no longer
//   announced by a notice in the answer's transaction (a full notification queue made every
//   commit fail); the teacher's live table asks for the class's newest answer instead, and each
//   answer carries a number that only rises (seq), indexed per child;
// - a child's display name must fold to her key by the game's own rule (kwaffels.name_fold),
//   so no computer files a child under a name of its choosing;
// - each answer carries the login that sent it, set by the server (sent_by);
// - names and texts have upper lengths, so no row can fill the server;
// - a computer's row is brought up to date only when no other session holds it, so nobody can
//   make another computer wait on it.
class ServerSafeguards {
public:
    // The longest name of a child the server takes (the game's names are far shorter; a
    // longer one is refused for what it holds and kept on the computer).
    static constexpr int MaxChildName = 4000;
    // School, class, machine and computer names.
    static constexpr int MaxPlaceName = 200;
    // Each text of an answer (numbers, operations, skills, kinds of mistakes).
    static constexpr int MaxAnswerText = 100;

    // The schema's step from version 5.
    static const QStringList& migration();
};
