#include "dialogs/QuestionMatching.h"

#include <QDomDocument>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The rows of a list, each with the id of column `column`, and the body they list.
struct Listed {
    QTreeWidget list;
    QDomDocument doc;
    QDomElement body;

    Listed(const QString& bodyXml, const QStringList& rowIds, int column) {
        doc.setContent("<treva><body>" + bodyXml + "</body></treva>");
        body = doc.documentElement().firstChildElement("body");
        list.setColumnCount(column + 1);
        for (const QString& id : rowIds) {
            auto* row = new QTreeWidgetItem(&list);
            row->setText(column, id);
        }
    }
};

// The term of each row's question, "-" for a row that stands for none.
QStringList Terms(const QList<QDomElement>& questions) {
    QStringList terms;
    for (const QDomElement& question : questions)
        terms << (question.isNull() ? "-" : question.firstChildElement("term").text());
    return terms;
}

QString Q(const QString& id, const QString& term) {
    return "<question><treva_id>" + id + "</treva_id><term>" + term + "</term></question>";
}

// Each row finds its own question by its id, in turn where ids repeat, whether or not the rows
// stand in step with the body's questions: a list drawn before the body changed, a row for an
// element that is no question, rows in another order.
TEST(QuestionMatchingTest, EachRowTakesItsOwnQuestionWhenTheListIsOutOfStep) {
    const QString body = Q("1", "one") + Q("2", "two") + Q("2", "two again") + Q("3", "three");
    const struct Case {
        const char* what;
        QString body;
        QStringList rows;
        QStringList terms;
    } cases[] = {
        {"in step", body, {"1", "2", "2", "3"}, {"one", "two", "two again", "three"}},
        {"a row for an element that is no question first",
         "<note><treva_id>9</treva_id></note>" + body,
         {"9", "1", "2", "2", "3"},
         {"-", "one", "two", "two again", "three"}},
        {"a question gone from the body",
         Q("1", "one") + Q("2", "two") + Q("3", "three"),
         {"1", "2", "2", "3"},
         {"one", "two", "-", "three"}},
        {"rows in another order", body, {"3", "2", "1", "2"}, {"three", "two", "one", "two again"}},
        {"more rows than questions", Q("1", "one"), {"1", "1"}, {"one", "-"}},
    };
    for (const Case& c : cases) {
        Listed listed(c.body, c.rows, 4);
        EXPECT_EQ(Terms(QuestionMatching::RowQuestions(&listed.list, 4, listed.body)), c.terms) << c.what;
    }
}

} // namespace
