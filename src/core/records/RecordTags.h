#pragma once

#include <cstdint>

// The tags of the tagged records in database files and journals. The high bits of a tag give the kind of
// payload, the low bits the field or record number.
namespace horvik::core::tags {

constexpr std::uint32_t kContainer = 0x01000000;
constexpr std::uint32_t kText = 0x02000000;
constexpr std::uint32_t kInt = 0x04000000;
constexpr std::uint32_t kDouble = 0x08000000;
constexpr std::uint32_t kOwnGid = 0x00800000;
constexpr std::uint32_t kRef = 0x00400000;

// Fields.
constexpr std::uint32_t kGid = 0x00800005;
constexpr std::uint32_t kMainRef = 0x00400004;   // parent, a category of an item, or the object changed
constexpr std::uint32_t kOldParent = 0x0040000C; // also: the category system of a move
constexpr std::uint32_t kNewParent = 0x0040000D; // also: the new category; the parent in a delete
constexpr std::uint32_t kUsersFlag = 0x0400001B;
constexpr std::uint32_t kName = 0x02000003;
constexpr std::uint32_t kRelatedFile = 0x02000018;
constexpr std::uint32_t kTodoText = 0x0200001A;
constexpr std::uint32_t kCompleted = 0x04000011;
constexpr std::uint32_t kPriority = 0x04000017;
constexpr std::uint32_t kStart = 0x08000008;
constexpr std::uint32_t kStop = 0x08000009;
constexpr std::uint32_t kAddTime = 0x08000012;
constexpr std::uint32_t kFinishDate = 0x08000013;
constexpr std::uint32_t kDueDate = 0x08000015;

// Records (all containers).
constexpr std::uint32_t kRoot = 0x01000001;
constexpr std::uint32_t kCatSysRecord = 0x01000002;
constexpr std::uint32_t kCategoryRecord = 0x01000006;
constexpr std::uint32_t kSessionRecord = 0x01000007;
constexpr std::uint32_t kTodoRecord = 0x01000010;
constexpr std::uint32_t kRenameRecord = 0x0100000A;
constexpr std::uint32_t kRelatedFileRecord = 0x01000019;
constexpr std::uint32_t kMoveRecord = 0x0100000F;
constexpr std::uint32_t kDeleteRecord = 0x0100000E;
constexpr std::uint32_t kChangeSessionRecord = 0x0100000B;
constexpr std::uint32_t kChangeTodoRecord = 0x01000016;

constexpr bool has(std::uint32_t tag, std::uint32_t kind) {
    return (tag & kind) != 0;
}

} // namespace horvik::core::tags
