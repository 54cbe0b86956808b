// The pooled allocator against the system allocator for small blocks, and GHashTable against
// std::unordered_map for insert and find with string keys, side by side.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <thread>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/container/GHashTable.h"
#include "base/memory/GAllocator.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

namespace {
constexpr int kBatch = 1000;

// One block allocated and freed at a time: the allocator's cursor and the C library's
// per-thread cache both hit every time.
void BM_GAllocator_Pair(benchmark::State& state) {
  size_t size = static_cast<size_t>(state.range(0));
  GAllocator& a = GAllocator::Instance();
  for (auto _ : state) {
    void* p = a.Allocate(size);
    benchmark::DoNotOptimize(p);
    a.Free(p, size);
  }
}
void BM_Malloc_Pair(benchmark::State& state) {
  size_t size = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    void* p = std::malloc(size);
    benchmark::DoNotOptimize(p);
    std::free(p);
  }
}
void BM_New_Pair(benchmark::State& state) {
  size_t size = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    char* p = new char[size];
    benchmark::DoNotOptimize(p);
    delete[] p;
  }
}

// A thousand live blocks, freed in allocation order: what building a list of strings does.
void BM_GAllocator_Batch(benchmark::State& state) {
  size_t size = static_cast<size_t>(state.range(0));
  GAllocator& a = GAllocator::Instance();
  std::vector<void*> blocks(kBatch);
  for (auto _ : state) {
    for (void*& p : blocks) p = a.Allocate(size);
    benchmark::DoNotOptimize(blocks.data());
    for (void* p : blocks) a.Free(p, size);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
void BM_Malloc_Batch(benchmark::State& state) {
  size_t size = static_cast<size_t>(state.range(0));
  std::vector<void*> blocks(kBatch);
  for (auto _ : state) {
    for (void*& p : blocks) p = std::malloc(size);
    benchmark::DoNotOptimize(blocks.data());
    for (void* p : blocks) std::free(p);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
void BM_New_Batch(benchmark::State& state) {
  size_t size = static_cast<size_t>(state.range(0));
  std::vector<char*> blocks(kBatch);
  for (auto _ : state) {
    for (char*& p : blocks) p = new char[size];
    benchmark::DoNotOptimize(blocks.data());
    for (char* p : blocks) delete[] p;
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

std::vector<std::string> Keys(int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back("HotFolder/Input/job_" + std::to_string(i * 7919) + ".pdf");
  return keys;
}

void BM_GHashTable_Buffer_Insert(benchmark::State& state) {
  std::vector<std::string> raw = Keys(static_cast<int>(state.range(0)));
  std::vector<GBuffer> keys;
  for (const std::string& k : raw) keys.emplace_back(k.data(), static_cast<int>(k.size()));
  for (auto _ : state) {
    GHashTable<GBuffer, int> t;
    for (size_t i = 0; i < keys.size(); ++i) t.Insert(keys[i], static_cast<int>(i));
    benchmark::DoNotOptimize(t.Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_GHashTable_String_Insert(benchmark::State& state) {
  std::vector<std::string> raw = Keys(static_cast<int>(state.range(0)));
  std::vector<GString> keys;
  for (const std::string& k : raw) keys.push_back(GString::FromUTF8(k.c_str()));
  for (auto _ : state) {
    GHashTable<GString, int> t;
    for (size_t i = 0; i < keys.size(); ++i) t.Insert(keys[i], static_cast<int>(i));
    benchmark::DoNotOptimize(t.Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_UnorderedMap_Insert(benchmark::State& state) {
  std::vector<std::string> keys = Keys(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::unordered_map<std::string, int> m;
    for (size_t i = 0; i < keys.size(); ++i) m[keys[i]] = static_cast<int>(i);
    benchmark::DoNotOptimize(m.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_GHashTable_Buffer_Find(benchmark::State& state) {
  std::vector<std::string> raw = Keys(static_cast<int>(state.range(0)));
  std::vector<GBuffer> keys;
  for (const std::string& k : raw) keys.emplace_back(k.data(), static_cast<int>(k.size()));
  GHashTable<GBuffer, int> t;
  for (size_t i = 0; i < keys.size(); ++i) t.Insert(keys[i], static_cast<int>(i));
  for (auto _ : state) {
    long sum = 0;
    for (const GBuffer& k : keys) sum += *t.Find(k);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_GHashTable_String_Find(benchmark::State& state) {
  std::vector<std::string> raw = Keys(static_cast<int>(state.range(0)));
  std::vector<GString> keys;
  for (const std::string& k : raw) keys.push_back(GString::FromUTF8(k.c_str()));
  GHashTable<GString, int> t;
  for (size_t i = 0; i < keys.size(); ++i) t.Insert(keys[i], static_cast<int>(i));
  for (auto _ : state) {
    long sum = 0;
    for (const GString& k : keys) sum += *t.Find(k);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_UnorderedMap_Find(benchmark::State& state) {
  std::vector<std::string> keys = Keys(static_cast<int>(state.range(0)));
  std::unordered_map<std::string, int> m;
  for (size_t i = 0; i < keys.size(); ++i) m[keys[i]] = static_cast<int>(i);
  for (auto _ : state) {
    long sum = 0;
    for (const std::string& k : keys) sum += m.find(k)->second;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
}  // namespace

BENCHMARK(BM_GAllocator_Pair)->Arg(4)->Arg(16)->Arg(32)->Arg(64)->Arg(256);
BENCHMARK(BM_Malloc_Pair)->Arg(4)->Arg(16)->Arg(32)->Arg(64)->Arg(256);
BENCHMARK(BM_New_Pair)->Arg(4)->Arg(16)->Arg(32)->Arg(64)->Arg(256);
BENCHMARK(BM_GAllocator_Batch)->Arg(4)->Arg(16)->Arg(32)->Arg(64)->Arg(256);
BENCHMARK(BM_Malloc_Batch)->Arg(4)->Arg(16)->Arg(32)->Arg(64)->Arg(256);
BENCHMARK(BM_New_Batch)->Arg(4)->Arg(16)->Arg(32)->Arg(64)->Arg(256);
BENCHMARK(BM_GHashTable_Buffer_Insert)->Arg(100)->Arg(10000);
BENCHMARK(BM_GHashTable_String_Insert)->Arg(100)->Arg(10000);
BENCHMARK(BM_UnorderedMap_Insert)->Arg(100)->Arg(10000);
BENCHMARK(BM_GHashTable_Buffer_Find)->Arg(100)->Arg(10000);
BENCHMARK(BM_GHashTable_String_Find)->Arg(100)->Arg(10000);
BENCHMARK(BM_UnorderedMap_Find)->Arg(100)->Arg(10000);
// With QX_BENCH_THREADED set, a thread is started and joined first, so the process counts as
// multi-threaded (as every server process is) and the allocator takes its lock on every call.
int main(int argc, char** argv) {
  if (std::getenv("QX_BENCH_THREADED") != nullptr) std::thread([] {}).join();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
