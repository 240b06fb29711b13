// Keeps the benchmark support library non-empty before it has sources of its own.
namespace oxa {
namespace bench {
int supportLinked = 0;
}  // namespace bench
}  // namespace oxa
