/*
 * Exercises the framework's array, list and map templates, plus their typed and ready-made
 * variants, through GoogleTest cases. Two helpers turn a container into a std::vector<int>, so
 * each case can check its whole contents with one EXPECT_EQ. ArrayItems walks by index, and
 * ListItems follows POSITION handles forward or backward. The cases cover growing and shrinking,
 * inserting at or past the end, inserting or appending a container into itself, exceptions on bad
 * indexes, removing while iterating, and rehashing.
 */
#include <gtest/gtest.h>
#include "Framework.h"
#include <algorithm>
#include <set>
#include <vector>

namespace
{
// Reads indexes 0 to GetSize()-1 through operator[] and casts each element to int, so it suits
// only arrays whose elements convert to int.
template <class ARRAY>
std::vector<int> ArrayItems(const ARRAY& arr)
{
    std::vector<int> result;
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
        result.push_back((int)arr[i]);
    return result;
}

// GetNext and GetPrev return the current element and move pos on. The loop stops once pos becomes
// NULL after the last element.
template <class LIST>
std::vector<int> ListItems(LIST& list, bool bBackwards = false)
{
    std::vector<int> result;
    POSITION pos = bBackwards ? list.GetTailPosition() : list.GetHeadPosition();
    while (pos != NULL)
        result.push_back(bBackwards ? list.GetPrev(pos) : list.GetNext(pos));
    return result;
}
} // namespace

// --- CArray -------------------------------------------------------------------

TEST(CoreArray, SetSizeGrowsWithDefaultsAndShrinkKeepsPrefix)
{
    CArray<int, int> arr;
    arr.Add(7);
    arr.Add(8);
    // The second argument is the growth step. Slots 2 to 4 are expected to be zero, and the upper
    // bound is size minus one, 4.
    arr.SetSize(5, 16);
    EXPECT_EQ(std::vector<int>({7, 8, 0, 0, 0}), ArrayItems(arr));
    EXPECT_EQ(4, arr.GetUpperBound());

    arr.SetSize(1);
    EXPECT_EQ(std::vector<int>({7}), ArrayItems(arr));
    // Growing again after a shrink must not resurrect the old values.
    arr.SetSize(3);
    EXPECT_EQ(std::vector<int>({7, 0, 0}), ArrayItems(arr));

    // A size of zero is expected to release the buffer entirely, so GetData must give NULL.
    arr.SetSize(0);
    EXPECT_TRUE(arr.IsEmpty());
    EXPECT_EQ(NULL, arr.GetData());

    // Slot 1 lies inside the kept prefix when shrinking to 2, so it keeps "middle". Slot 3 is
    // newly created by the regrow to 4 and must be empty.
    CStringArray strings;
    strings.SetSize(3);
    strings[1] = "middle";
    strings.SetSize(2);
    strings.SetSize(4);
    EXPECT_EQ(CString(""), strings[0]);
    EXPECT_EQ(CString("middle"), strings[1]);
    EXPECT_TRUE(strings[3].IsEmpty());
}

TEST(CoreArray, InsertRemoveAndGrowAtIndex)
{
    CArray<int, int> arr;
    for (int i = 0; i < 5; ++i)
        arr.Add(i);
    // Inserts two copies of 42 at index 2, which shifts 2, 3 and 4 right. RemoveAt(1, 3) then
    // drops 1, 42 and 42.
    arr.InsertAt(2, 42, 2);
    EXPECT_EQ(std::vector<int>({0, 1, 42, 42, 2, 3, 4}), ArrayItems(arr));
    arr.RemoveAt(1, 3);
    EXPECT_EQ(std::vector<int>({0, 2, 3, 4}), ArrayItems(arr));
    arr.InsertAt(6, 9); // past the end: the gap is default-filled
    EXPECT_EQ(std::vector<int>({0, 2, 3, 4, 0, 0, 9}), ArrayItems(arr));
    // Size is 7, so index 8 grows the array to 9 and leaves index 7 zero.
    arr.SetAtGrow(8, 5);
    EXPECT_EQ(std::vector<int>({0, 2, 3, 4, 0, 0, 9, 0, 5}), ArrayItems(arr));
    arr.RemoveAt(0, arr.GetSize());
    EXPECT_EQ(0, arr.GetSize());

    CArray<int, int> other;
    other.Add(1);
    other.Add(2);
    arr.Add(0);
    arr.InsertAt(1, &other);
    EXPECT_EQ(std::vector<int>({0, 1, 2}), ArrayItems(arr));
    // The expected result shows that the inserted block is the contents before the call, {0,1,2},
    // and that it is placed at index 0.
    arr.InsertAt(0, &arr); // inserting an array into itself
    EXPECT_EQ(std::vector<int>({0, 1, 2, 0, 1, 2}), ArrayItems(arr));
}

TEST(CoreArray, OutOfRangeAccessThrowsInvalidArg)
{
    CArray<int, int> arr;
    arr.Add(1);
    // Runs fn and catches the thrown CException pointer, checks its runtime class, then calls
    // Delete to release it. No throw, or a throw of another kind, fails the EXPECT_TRUE.
    auto expectInvalidArg = [](auto fn) {
        bool bThrown = false;
        try
        {
            fn();
        }
        catch (CException* e)
        {
            bThrown = e->IsKindOf(RUNTIME_CLASS(CInvalidArgException));
            e->Delete();
        }
        EXPECT_TRUE(bThrown);
    };
    expectInvalidArg([&] { (void)arr.GetAt(1); });
    expectInvalidArg([&] { (void)arr[-1]; });
    expectInvalidArg([&] { arr.SetAt(5, 0); });
    // Asks to remove two elements when only one exists.
    expectInvalidArg([&] { arr.RemoveAt(0, 2); });
    expectInvalidArg([&] { arr.SetSize(-1); });
    // None of the rejected calls changed the size.
    EXPECT_EQ(1, arr.GetSize());
}

TEST(CoreArray, AddingOwnElementsWhileGrowingKeepsTheirValues)
{
    // Add takes its argument by reference; growing moves the elements.
    CStringArray arr;
    arr.Add("seed");
    // Each call passes a reference to the array's own last element. When Add reallocates, that
    // element moves, so this checks the value still arrives intact across 100 growth steps.
    for (int i = 0; i < 100; ++i)
        arr.Add(arr[arr.GetUpperBound()]);
    ASSERT_EQ(101, arr.GetSize());
    EXPECT_EQ(CString("seed"), arr[100]);

    CArray<int, int> ints;
    ints.Add(1);
    ints.Add(2);
    // Appending the array to itself returns the index where the appended block starts, which is
    // the old size, 2.
    EXPECT_EQ(2, ints.Append(ints));
    EXPECT_EQ(std::vector<int>({1, 2, 1, 2}), ArrayItems(ints));

    CArray<int, int> copy;
    copy.Copy(ints);
    // FreeExtra trims spare capacity, and the contents must stay the same.
    copy.FreeExtra();
    EXPECT_EQ(ArrayItems(ints), ArrayItems(copy));
}

TEST(CoreArray, ReadyMadeAndTypedArrays)
{
    CDWordArray dwords;
    // The largest DWORD must come back with no truncation or sign change.
    dwords.Add(0xFFFFFFFF);
    EXPECT_EQ(0xFFFFFFFFu, dwords[0]);

    struct Item
    {
        int n;
    };
    Item items[3] = {{10}, {20}, {30}};
    CTypedPtrArray<CPtrArray, Item*> typed;
    for (Item& item : items)
        typed.Add(&item);
    // After the three Adds, inserting &items[2] at the front gives 30,10,20,30. ElementAt returns
    // a reference, so assigning to it replaces slot 1 in place.
    typed.InsertAt(0, &items[2]);
    EXPECT_EQ(30, typed[0]->n);
    EXPECT_EQ(10, typed.GetAt(1)->n);
    typed.ElementAt(1) = &items[1];
    EXPECT_EQ(20, typed[1]->n);
    EXPECT_EQ(&items[1], typed.GetData()[1]);
}

// --- CList --------------------------------------------------------------------

TEST(CoreList, AddInsertAndIterateBothWays)
{
    CList<int, int> list;
    list.AddTail(2);
    list.AddHead(1);
    // AddTail returns the new node's POSITION, which serves as the anchor for InsertBefore and
    // InsertAfter.
    POSITION posThree = list.AddTail(3);
    list.InsertBefore(posThree, 25);
    list.InsertAfter(posThree, 4);
    // With a NULL position, InsertBefore is expected to add at the head and InsertAfter at the
    // tail.
    list.InsertBefore(NULL, 0);
    list.InsertAfter(NULL, 5);
    EXPECT_EQ(std::vector<int>({0, 1, 2, 25, 3, 4, 5}), ListItems(list));
    EXPECT_EQ(std::vector<int>({5, 4, 3, 25, 2, 1, 0}), ListItems(list, true));
    EXPECT_EQ(7, list.GetCount());
    EXPECT_EQ(0, list.GetHead());
    EXPECT_EQ(5, list.GetTail());

    // FindIndex is zero-based, so index 3 is 25. An index equal to the count (7) and an index of
    // -1 both give NULL.
    EXPECT_EQ(25, list.GetAt(list.FindIndex(3)));
    EXPECT_EQ(NULL, list.FindIndex(7));
    EXPECT_EQ(NULL, list.FindIndex(-1));
    EXPECT_EQ(posThree, list.Find(3));
    // Find with a start position searches only after it, so the 3 at posThree itself is skipped.
    // After AddTail(3), the new tail node is the match.
    EXPECT_EQ(NULL, list.Find(3, posThree));
    list.AddTail(3);
    EXPECT_EQ(list.GetTailPosition(), list.Find(3, posThree));

    EXPECT_EQ(0, list.RemoveHead());
    // The tail is the 3 just added, so 5 becomes the tail again.
    EXPECT_EQ(3, list.RemoveTail());
    EXPECT_EQ(std::vector<int>({1, 2, 25, 3, 4, 5}), ListItems(list));
}

TEST(CoreList, RemovingTheElementJustReturnedWhileIterating)
{
    CList<int, int> list;
    for (int i = 0; i < 10; ++i)
        list.AddTail(i);
    POSITION pos = list.GetHeadPosition();
    while (pos != NULL)
    {
        // Save the position before GetNext advances pos. Removing posCurrent is then fine, because
        // pos already refers to the next node.
        POSITION posCurrent = pos;
        if (list.GetNext(pos) % 2 == 0)
            list.RemoveAt(posCurrent);
    }
    EXPECT_EQ(std::vector<int>({1, 3, 5, 7, 9}), ListItems(list));

    // Backwards, removing everything: head and tail must end up NULL.
    pos = list.GetTailPosition();
    while (pos != NULL)
    {
        POSITION posCurrent = pos;
        // Step pos back to the previous node before the current one is removed.
        list.GetPrev(pos);
        list.RemoveAt(posCurrent);
    }
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(NULL, list.GetHeadPosition());
    EXPECT_EQ(NULL, list.GetTailPosition());
    list.AddTail(1);
    EXPECT_EQ(std::vector<int>({1}), ListItems(list));
}

TEST(CoreList, AppendingListsIncludingItself)
{
    CList<int, int> list;
    list.AddTail(1);
    list.AddTail(2);
    CList<int, int> other;
    other.AddTail(8);
    other.AddTail(9);
    // The other list's elements go in front of the old head in their own order, giving 8,9,1,2.
    list.AddHead(&other);
    list.AddTail(&other);
    EXPECT_EQ(std::vector<int>({8, 9, 1, 2, 8, 9}), ListItems(list));
    // Only the elements present at the call are copied, so the list doubles rather than growing
    // forever: 2 to 4, then 8 after AddHead.
    other.AddTail(&other);
    EXPECT_EQ(std::vector<int>({8, 9, 8, 9}), ListItems(other));
    other.AddHead(&other);
    EXPECT_EQ(std::vector<int>({8, 9, 8, 9, 8, 9, 8, 9}), ListItems(other));
}

TEST(CoreList, StringAndTypedPointerLists)
{
    CStringList strings;
    strings.AddTail("b");
    strings.AddHead(CString("a"));
    EXPECT_EQ(strings.GetHeadPosition(), strings.Find("a"));
    // Find compares strings case by case, so "A" does not match "a".
    EXPECT_EQ(NULL, strings.Find("A"));

    int values[3] = {1, 2, 3};
    CTypedPtrList<CPtrList, int*> typed(10);
    for (int& v : values)
        typed.AddTail(&v);
    POSITION pos = typed.GetHeadPosition();
    int nSum = 0;
    while (pos != NULL)
    {
        POSITION posCurrent = pos;
        int* p = typed.GetNext(pos);
        nSum += *p;
        if (*p == 2)
            typed.RemoveAt(posCurrent);
    }
    // The sum is taken before the removal, so it includes the 2: 1+2+3.
    EXPECT_EQ(6, nSum);
    EXPECT_EQ(2, typed.GetCount());
    EXPECT_EQ(&values[2], typed.GetTail());
    EXPECT_EQ(typed.GetTailPosition(), typed.Find(&values[2]));
    EXPECT_EQ(&values[0], typed.RemoveHead());
}

// --- CMap ---------------------------------------------------------------------

TEST(CoreMap, LookupSetAtRemoveAndDefaults)
{
    CMap<UINT, UINT, CString, LPCSTR> map;
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(NULL, map.GetStartPosition());
    EXPECT_EQ(17u, map.GetHashTableSize());
    CString value;
    EXPECT_FALSE(map.Lookup(1, value));

    map.SetAt(1, "one");
    map.SetAt(18, "eighteen"); // same bucket as 1 with 17 buckets
    map[35] = "thirty-five";
    // SetAt on an existing key replaces the value, so the count stays 3.
    map.SetAt(1, "uno");
    EXPECT_EQ(3, map.GetCount());
    ASSERT_TRUE(map.Lookup(1, value));
    EXPECT_EQ(CString("uno"), value);
    EXPECT_TRUE(map[2].IsEmpty()); // operator[] adds a default value
    EXPECT_EQ(4, map.GetCount());

    // 35 is also one more than a multiple of 17, so 18 sits in a chain with 1 and 35. The lookups
    // after it check that both stay reachable.
    EXPECT_TRUE(map.RemoveKey(18));
    EXPECT_FALSE(map.RemoveKey(18));
    EXPECT_TRUE(map.Lookup(35, value));
    EXPECT_TRUE(map.Lookup(1, value));
    EXPECT_EQ(3, map.GetCount());
    // PLookup returns a pointer to the stored pair, or nullptr, so value can be read in place.
    ASSERT_NE(nullptr, map.PLookup(35));
    EXPECT_EQ(CString("thirty-five"), map.PLookup(35)->value);

    map.RemoveAll();
    EXPECT_EQ(0, map.GetCount());
    EXPECT_FALSE(map.Lookup(1, value));
}

TEST(CoreMap, IterationVisitsEveryEntryOnceAndAllowsRemovingIt)
{
    CMap<int, int, int, int> map;
    // The keys are 0, 7, ..., 6993, each mapped to its i.
    for (int i = 0; i < 1000; ++i)
        map[i * 7] = i;

    std::set<int> seen;
    POSITION pos = map.GetStartPosition();
    while (pos != NULL)
    {
        int key = 0, value = 0;
        map.GetNextAssoc(pos, key, value);
        EXPECT_EQ(key, value * 7);
        EXPECT_TRUE(seen.insert(key).second);
        // GetNextAssoc has already moved pos on, so removing the key just returned is allowed.
        // Values 0 to 999 divisible by 3 number 334, and those entries remain.
        if (value % 3 != 0)
            map.RemoveKey(key);
    }
    EXPECT_EQ(1000u, seen.size());
    EXPECT_EQ(334, map.GetCount());

    int nCount = 0;
    // Walks the pairs by pointer instead of POSITION. Every survivor must hold a multiple of 3.
    for (const CMap<int, int, int, int>::CPair* p = map.PGetFirstAssoc(); p != NULL; p = map.PGetNextAssoc(p))
    {
        EXPECT_EQ(0, p->value % 3);
        ++nCount;
    }
    EXPECT_EQ(334, nCount);
}

TEST(CoreMap, InitHashTableRedistributesExistingEntries)
{
    CMap<CString, LPCSTR, int, int> map;
    // Three buckets for 50 keys force long chains. Resizing to 101 while entries exist must rehash
    // them, so every key is still found and visited exactly once.
    map.InitHashTable(3);
    for (int i = 0; i < 50; ++i)
    {
        CString key;
        key.Format("key%d", i);
        map[key] = i;
    }
    map.InitHashTable(101);
    EXPECT_EQ(101u, map.GetHashTableSize());
    EXPECT_EQ(50, map.GetCount());
    for (int i = 0; i < 50; ++i)
    {
        CString key;
        key.Format("key%d", i);
        int value = -1;
        EXPECT_TRUE(map.Lookup(key, value));
        EXPECT_EQ(i, value);
    }
    int nVisited = 0;
    POSITION pos = map.GetStartPosition();
    while (pos != NULL)
    {
        CString key;
        int value;
        map.GetNextAssoc(pos, key, value);
        ++nVisited;
    }
    EXPECT_EQ(50, nVisited);
}

TEST(CoreMap, ReadyMadeMapsAndTypedPointerMap)
{
    CMapStringToPtr byName;
    int a = 1, b = 2;
    byName.SetAt("Alpha", &a);
    byName["beta"] = &b;
    void* p = NULL;
    EXPECT_TRUE(byName.Lookup("Alpha", p));
    EXPECT_EQ(&a, p);
    EXPECT_FALSE(byName.Lookup("alpha", p)); // keys are case-sensitive

    CMapStringToString strings;
    strings["x"] = "y";
    CString value;
    EXPECT_TRUE(strings.Lookup("x", value));
    EXPECT_EQ(CString("y"), value);

    // The handle values serve only as distinct keys. Looking up a handle never stored fails.
    CMap<HWND, HWND, int*, int*&> byWindow;
    int* pa = &a;
    byWindow.SetAt((HWND)(ULONG_PTR)0x10010, pa);
    EXPECT_TRUE(byWindow.Lookup((HWND)(ULONG_PTR)0x10010, pa));
    EXPECT_FALSE(byWindow.Lookup((HWND)(ULONG_PTR)0x10020, pa));

    struct Client
    {
        int n;
    };
    Client clients[2] = {{1}, {2}};
    // Pointer keys map to WORD values. The loop removes each key right after visiting it and sums
    // n times the timer: 1*301 + 2*302.
    CTypedPtrMap<CMapPtrToWord, Client*, WORD> running(10);
    running.SetAt(&clients[0], 301);
    running[&clients[1]] = 302;
    WORD wTimer = 0;
    EXPECT_TRUE(running.Lookup(&clients[1], wTimer));
    EXPECT_EQ(302, wTimer);
    int nSum = 0;
    POSITION pos = running.GetStartPosition();
    while (pos != NULL)
    {
        Client* pClient = NULL;
        running.GetNextAssoc(pos, pClient, wTimer);
        nSum += pClient->n * wTimer;
        running.RemoveKey(pClient);
    }
    EXPECT_EQ(301 + 2 * 302, nSum);
    EXPECT_TRUE(running.IsEmpty());

    // CString keys map to Client pointers, and Lookup fills pFound with the stored pointer.
    CTypedPtrMap<CMapStringToPtr, CString, Client*> named;
    named.SetAt("first", &clients[0]);
    Client* pFound = NULL;
    EXPECT_TRUE(named.Lookup("first", pFound));
    EXPECT_EQ(&clients[0], pFound);
}
