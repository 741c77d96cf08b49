#pragma once

#include <QStringList>

// What one server for a whole school board needs, as a schema step:
// - a teacher's reads cost her own classes, not the board: the row-level policies on series and
//   answer compare child_id with an array of her children, worked out once per statement
//   (kwaffels.readable_children), so the planner uses the child's index;
// - an index on every foreign key a delete follows (forgetting a child, retention);
// - answers partitioned by school year (1 August to 31 July, UTC), so a year goes as one DROP;
//   rows outside the years made go to kwaffels.answer_other;
// - the owner's retention: how many school years are kept (kwaffels.retention) and
//   kwaffels.apply_retention(), by the server's clock (see ServerRetention).
// The step copies the answer table whatever the steps before it added (columns, checks,
// indexes, triggers, policies, grants), so every row and every rule stays.
class ServerBoard {
public:
    static const QStringList& migration();
};
