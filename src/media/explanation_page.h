#pragma once
#include <QString>

// What the explanation viewer shows for a level. The explanation movie itself cannot be played on
// this system, and nothing is handed to an outside program: a page of the same base name beside
// the movie ("ケタワザ.html") is shown when the installation has one, otherwise a page made here
// that works one example of the level's kind step by step.
struct ExplanationPage {
    QString pageFile;   // the installation's page to show, or empty
    QString html;       // the page made here, when there is no page file
};

// `address` is the level's explanation address ("file:///" + folder + "/ケタワザ.swf"); an empty
// address gives an empty page.
ExplanationPage MakeExplanationPage(const QString& address, int level);

// The made page, for a child: a worked example of the level's kind in the drill's digit layout
// (the factors, the partial products, counting the decimal places, placing the point), each
// decimal point between its digits on their line. It says nothing about the movie or its file.
QString WorkedExampleHtml(int level);
