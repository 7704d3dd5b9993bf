/* The build that archwrap's benchmark launches: it ends at once. */
int main(void)
{
    return 0;
}
