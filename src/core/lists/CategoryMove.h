#pragma once

#include <cstdint>
#include <functional>

namespace horvik::core {

class AdvTimerFile;
class Category;
class ExpandedSet;

/// Results of moving a category under a new parent.
enum class MoveResult { Moved = 0, IsRoot = 1, AlreadyParent = 2, IntoOwnSubtree = 3, Declined = 5 };

/// Asked before a move with the two categories; true means go ahead.
using ConfirmMove = std::function<bool(const Category& moved, const Category& target)>;

/// Moves the category `categoryGid` under `targetGid`. Forbidden moves end quietly with their code; when
/// `confirm` is given it is asked last and anything but yes ends with Declined. The question may run an event
/// loop in which a save merges and rebuilds objects, so both categories are looked up again afterwards. Before
/// the move `expandGid` joins the expanded set, so the tree that asked shows the category where it went. The
/// document journals the move and signals.
MoveResult moveCategory(AdvTimerFile& document, std::int32_t categoryGid, std::int32_t targetGid, ExpandedSet& expanded,
                        std::int32_t expandGid, const ConfirmMove& confirm);

/// Files every session filed exactly on `from` on `to` instead (same system), one journal record each, and
/// recomputes the totals. Returns how many moved; nothing moves when the two are the same or in different
/// systems.
int moveSessionsOf(AdvTimerFile& document, Category& from, Category& to);

} // namespace horvik::core
