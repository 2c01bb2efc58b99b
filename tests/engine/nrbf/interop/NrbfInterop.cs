// The sample save classes on the platform's own object-graph serializer.
//   PlazaKeeper.exe write FILE   writes the sample graph
//   PlazaKeeper.exe check FILE   reads FILE and compares it with the sample graph
// The assembly must be named PlazaKeeper: it is the library name of the game's classes.
using System;
using System.Collections.Generic;
using System.IO;
using System.Numerics;
using System.Runtime.Serialization.Formatters.Binary;

public enum Mood { Calm = 0, Happy = 1, Angry = 2 }

namespace Tovik {
[Serializable] public class Worker { public int id; public int lv; }

[Serializable] public class Room {
  public int id; public string title; public Worker worker; public int[] skills; public bool[] flags;
  public float speed; public Mood mood; public BigInteger gold;
}

[Serializable] public class Root {
  public bool b; public int i; public long l; public uint u; public float f; public double d; public DateTime when;
  public string name; public string note; public BigInteger big; public Room first; public Room second;
  public List<Room> rooms; public List<int> numbers; public List<string> texts; public Worker[] slots;
  public List<Mood> moods; public List<BigInteger> golds; public DateTime[] times;
  public Dictionary<int, Room> roomsById; public Dictionary<Mood, int> moodCounts; public Dictionary<int, bool> done;
}
}

public static class Interop {
  static int failures = 0;

  static void Check(bool ok, string what) {
    if (ok) return;
    Console.Error.WriteLine("mismatch: " + what);
    failures++;
  }

  static Tovik.Root Build() {
    var r = new Tovik.Root();
    r.b = true; r.i = int.MinValue; r.l = long.MaxValue; r.u = 4000000000u; r.f = -1.5f; r.d = 0.1;
    r.when = new DateTime(2024, 5, 6, 7, 8, 9, 10, DateTimeKind.Local);
    r.name = "Plaza \u5546\u573a \U0001F381";
    r.note = null;
    r.big = BigInteger.Parse("-1234567890123456789012345678901234567890");
    var worker = new Tovik.Worker { id = 1, lv = 2 };
    var roomA = new Tovik.Room { id = 1, title = "", worker = worker, skills = new int[] { -1, 5, -1, -1, 9 },
                                 flags = new bool[] { true, false, false, true }, speed = 12.25f, mood = Mood.Angry,
                                 gold = BigInteger.Parse("4294967296") };
    var roomB = new Tovik.Room { id = 2, title = "second", worker = worker, gold = BigInteger.Parse("-18446744073709551616") };
    r.first = roomA; r.second = roomA;
    r.rooms = new List<Tovik.Room> { roomA, null, roomB };
    r.numbers = new List<int> { 3, 1, 4, 1, 5 };
    r.texts = new List<string> { "a", null, null, "\u00e9" };
    r.slots = new Tovik.Worker[300];
    r.slots[0] = worker;
    r.slots[299] = new Tovik.Worker { id = 9, lv = 0 };
    r.moods = new List<Mood> { Mood.Happy, Mood.Calm };
    r.golds = new List<BigInteger> { 0, 1, -1, int.MinValue, int.MaxValue, BigInteger.Parse("4294967296"),
                                     BigInteger.Parse("-18446744073709551616"),
                                     BigInteger.Parse("9999999999999999999999999999999999999999") };
    r.times = new DateTime[] { new DateTime(), new DateTime(DateTime.MaxValue.Ticks, DateTimeKind.Utc),
                               new DateTime(638500000000000000, DateTimeKind.Local) };
    r.roomsById = new Dictionary<int, Tovik.Room>();
    r.roomsById[7] = roomB; r.roomsById[2] = roomA; r.roomsById[5] = null;
    r.moodCounts = new Dictionary<Mood, int>();
    r.moodCounts[Mood.Angry] = 3; r.moodCounts[Mood.Calm] = 1;
    r.done = new Dictionary<int, bool>();
    return r;
  }

  static void SameTime(DateTime e, DateTime a, string what) {
    Check(e.Ticks == a.Ticks && e.Kind == a.Kind, what + ": " + a.Ticks + " " + a.Kind);
  }

  static void SameRoom(Tovik.Room e, Tovik.Room a, string what) {
    if (e == null || a == null) { Check(e == a, what + " null"); return; }
    Check(e.id == a.id, what + ".id");
    Check(e.title == a.title, what + ".title");
    Check((e.worker == null) == (a.worker == null), what + ".worker");
    if (e.worker != null && a.worker != null) Check(e.worker.id == a.worker.id && e.worker.lv == a.worker.lv, what + ".worker values");
    Check((e.skills == null && a.skills == null) || (e.skills != null && a.skills != null && string.Join(",", e.skills) == string.Join(",", a.skills)), what + ".skills");
    Check((e.flags == null && a.flags == null) || (e.flags != null && a.flags != null && string.Join(",", e.flags) == string.Join(",", a.flags)), what + ".flags");
    Check(e.speed == a.speed, what + ".speed");
    Check(e.mood == a.mood, what + ".mood");
    Check(e.gold == a.gold, what + ".gold " + a.gold);
  }

  static void Compare(Tovik.Root e, Tovik.Root a) {
    Check(a.b == e.b && a.i == e.i && a.l == e.l && a.u == e.u && a.f == e.f && a.d == e.d, "primitives");
    SameTime(e.when, a.when, "when");
    Check(a.name == e.name, "name " + a.name);
    Check(a.note == null, "note");
    Check(a.big == e.big, "big " + a.big);
    SameRoom(e.first, a.first, "first");
    Check(ReferenceEquals(a.first, a.second), "first and second are one object");
    Check(a.rooms.Count == 3, "rooms count");
    Check(ReferenceEquals(a.rooms[0], a.first) && a.rooms[1] == null, "rooms[0], rooms[1]");
    SameRoom(e.rooms[2], a.rooms[2], "rooms[2]");
    Check(ReferenceEquals(a.rooms[2].worker, a.first.worker), "rooms share the worker");
    Check(string.Join(",", a.numbers) == string.Join(",", e.numbers), "numbers");
    Check(a.texts.Count == 4 && a.texts[0] == "a" && a.texts[1] == null && a.texts[2] == null && a.texts[3] == "\u00e9", "texts");
    Check(a.slots.Length == 300 && ReferenceEquals(a.slots[0], a.first.worker) && a.slots[299].id == 9, "slots");
    for (int k = 1; k < 299; ++k) Check(a.slots[k] == null, "slots[" + k + "]");
    Check(string.Join(",", a.moods) == string.Join(",", e.moods), "moods");
    Check(string.Join(",", a.golds) == string.Join(",", e.golds), "golds " + string.Join(",", a.golds));
    Check(a.times.Length == 3, "times");
    for (int k = 0; k < 3; ++k) SameTime(e.times[k], a.times[k], "times[" + k + "]");
    Check(string.Join(",", a.roomsById.Keys) == "7,2,5", "roomsById order");
    Check(ReferenceEquals(a.roomsById[2], a.first) && a.roomsById[5] == null, "roomsById values");
    SameRoom(e.roomsById[7], a.roomsById[7], "roomsById[7]");
    Check(string.Join(",", a.moodCounts.Keys) == "Angry,Calm" && a.moodCounts[Mood.Angry] == 3 && a.moodCounts[Mood.Calm] == 1, "moodCounts");
    Check(a.done != null && a.done.Count == 0, "done");
  }

  public static int Main(string[] args) {
    if (args.Length != 2) { Console.Error.WriteLine("usage: write|check FILE"); return 2; }
    var formatter = new BinaryFormatter();
    if (args[0] == "write") {
      using (var fs = new FileStream(args[1], FileMode.Create)) formatter.Serialize(fs, Build());
      return 0;
    }
    Tovik.Root read;
    using (var fs = File.OpenRead(args[1])) read = (Tovik.Root)formatter.Deserialize(fs);
    Compare(Build(), read);
    return failures == 0 ? 0 : 1;
  }
}
