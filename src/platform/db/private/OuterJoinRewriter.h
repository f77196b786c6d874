#pragma once

// Internal to the database layer (and its white-box tests, benchmarks and fuzzer, which link
// talvo_db_internals); the plug-in and the host see only the headers of src/platform/db.
#ifndef TALVO_DB_INTERNALS
#error "a private header of the database layer: use the public headers of db/"
#endif

#include "SqlTree.h"

namespace talvo::db {

// Oracle's outer-join marks: "E.ID(+) = T.ID_E" among the AND-joined WHERE conditions of a query
// whose FROM clause lists its tables with commas. The marked table becomes "LEFT JOIN E ON E.ID =
// T.ID_E", placed after the table it is joined to; every marked condition on the same table (a
// composite key, or a column against a constant) goes into its ON clause, and the other conditions
// stay in WHERE.
//
// Refused, with Oracle's error where Oracle has one: a mark in an OR or IN (ORA-01719), on both sides
// (ORA-01468), a table outer-joined to two tables (ORA-01417) or tables outer-joined to each other
// (ORA-01416), marks next to ANSI joins (ORA-25156); and, because Oracle would run them but this layer
// does not, a mark on anything but an equality between a qualified column and another table's
// qualified column or a constant, and a mark anywhere else in the statement.
class OuterJoinRewriter {
public:
    // One level of a statement with the marked queries rewritten (deeper levels are rewritten when
    // they are rendered); the level itself when it has no mark. The tables not outer-joined stay a
    // comma list, or with crossJoins are joined by CROSS JOIN: PostgreSQL lets an ON clause name only
    // the tables of its own join tree, which a comma ends.
    static SqlSeq rewrite(const SqlSeq& level, bool crossJoins = false);
};

} // namespace talvo::db
