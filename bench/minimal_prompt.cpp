// The floor for a console program's start: print one line, read one word.
#include <iostream>
#include <string>

int main()
{
    std::cout << "what is your name?\n";
    std::string word;
    std::cin >> word;
    return 0;
}
